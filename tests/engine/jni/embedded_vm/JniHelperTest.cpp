/*
 * Runs the JNI helper against a real Java VM and a probe class that records the calls it receives.
 * A global environment starts the VM once, before the first test. Each test looks a static method
 * up, calls it through the helper for its return type, and checks the result, the probe's record
 * or the log. The fixture empties record and log beforehand and afterwards insists that no Java
 * exception is pending.
 */
#include "engine/base/Log.h"
#include "engine/jni/JavaVm.h"
#include "engine/jni/JniHelper.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using engine::JavaVm;
using engine::JniHelper;
using engine::JniLocalRef;
using engine::JniMethodInfo;
using engine::LogCapture;
using ::testing::HasSubstr;

namespace {

// Written with slashes, as JNI lookups expect; the DottedClassPath case shows that the dotted form
// is not found.
constexpr const char* kProbe = "probe/HostProbe";

// One VM for the whole program: a VM cannot be created twice in a process.
class EmbeddedVm : public ::testing::Environment {
 public:
  // A fatal failure here keeps GoogleTest from running the tests, so a machine without a VM gives
  // this one message and not a failure for each test.
  void SetUp() override { ASSERT_TRUE(JavaVm::start(PROBE_JAR)) << "no JVM; install a JDK or set JAVA_HOME"; }
};

// Registered while globals are initialised, because it has to happen before the tests are run.
// GoogleTest takes ownership and deletes the object.
const auto* const vm = ::testing::AddGlobalTestEnvironment(new EmbeddedVm);

// Looks a probe method up; the class reference is released when the returned guard goes.
struct Found {
  bool ok = false;
  // Its classID is the same local reference that `classRef` releases, so use `info` only while the
  // whole Found is alive.
  JniMethodInfo info;
  JniLocalRef<jclass> classRef;
};

Found find(const char* method, const char* signature, const char* classPath = kProbe) {
  Found found;
  found.ok = JniHelper::getStaticMethodInfo(found.info, classPath, method, signature);
  // A failed lookup leaves no class reference behind, so there is nothing to guard then.
  if (found.ok) found.classRef = JniLocalRef<jclass>(found.info.env, found.info.classID);
  return found;
}

// Fetches the probe's record of calls, joined with "|". The two fallback texts tell a method that
// threw from one that was not found when a comparison fails.
std::string takeCalls() {
  Found found = find("takeCalls", "()Ljava/lang/String;");
  return found.ok ? JniHelper::callStaticStringMethod(found.info).value_or("<threw>") : "<missing>";
}

class JniHelperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The text is dropped: fetching it is what clears away calls of earlier tests. The log is
    // cleared second so that nothing written by this fetch remains.
    takeCalls();
    LogCapture::clear();
  }
  void TearDown() override {
    JNIEnv* env = JniHelper::getEnv();
    ASSERT_NE(env, nullptr);
    // JNI forbids most calls while an exception is pending, so one left behind here would upset
    // the tests that follow on this thread.
    EXPECT_FALSE(env->ExceptionCheck()) << "a Java exception was left pending";
  }
};

}  // namespace

TEST_F(JniHelperTest, TheVmIsStartedOnceAndAStartWithAnotherClassPathKeepsIt) {
  EXPECT_TRUE(JavaVm::isRunning());
  // Reports success because a VM is running, though the path is useless. The probe is still found,
  // so the first class path stays in force.
  EXPECT_TRUE(JavaVm::start("/nowhere.jar"));
  EXPECT_TRUE(find("ping", "()V").ok);
}

TEST_F(JniHelperTest, EverySignatureTheHostBridgeUsesIsCalledWithItsArgumentsAndResult) {
  {
    // Each block releases its class reference before the next lookup.
    Found f = find("ping", "()V");
    ASSERT_TRUE(f.ok);
    EXPECT_TRUE(JniHelper::callStaticVoidMethod(f.info));
  }
  {
    Found f = find("isReady", "()Z");
    ASSERT_TRUE(f.ok);
    // The call gives an optional, so comparing with `true` also fails when there is no value; a
    // plain truth test would accept a returned false.
    EXPECT_EQ(JniHelper::callStaticBooleanMethod(f.info), true);
  }
  {
    Found f = find("answer", "()I");
    ASSERT_TRUE(f.ok);
    EXPECT_EQ(JniHelper::callStaticIntMethod(f.info), 42);
  }
  {
    Found f = find("identifier", "()Ljava/lang/String;");
    ASSERT_TRUE(f.ok);
    EXPECT_EQ(JniHelper::callStaticStringMethod(f.info), "probe-01");
  }
  {
    Found f = find("open", "(Ljava/lang/String;)V");
    ASSERT_TRUE(f.ok);
    // The guard owns the Java string and has to outlive the call that receives its raw reference.
    JniLocalRef<jstring> url(f.info.env, JniHelper::newStringUTF(f.info.env, "https://example.org/a?b=c"));
    EXPECT_TRUE(JniHelper::callStaticVoidMethod(f.info, url.get()));
  }
  {
    Found f = find("choose", "(I)V");
    ASSERT_TRUE(f.ok);
    // The argument is passed as jint to match the "I" of the signature.
    EXPECT_TRUE(JniHelper::callStaticVoidMethod(f.info, jint(6)));
  }
  {
    Found f = find("isEven", "(I)Z");
    ASSERT_TRUE(f.ok);
    EXPECT_EQ(JniHelper::callStaticBooleanMethod(f.info, jint(3)), false);
    EXPECT_EQ(JniHelper::callStaticBooleanMethod(f.info, jint(-4)), true);
  }
  {
    Found f = find("textOf", "(I)Ljava/lang/String;");
    ASSERT_TRUE(f.ok);
    EXPECT_EQ(JniHelper::callStaticStringMethod(f.info, jint(1400)), "text 1400");
  }
  EXPECT_EQ(takeCalls(),
            "ping|isReady|answer|identifier|open:https://example.org/"
            "a?b=c|choose:6|isEven:3|isEven:-4|textOf:1400");
}

// A lookup that must fail, with the text that the log has to contain for it.
struct MissingCase {
  const char* name;
  const char* classPath;
  const char* method;
  const char* signature;
  const char* logged;
};

class JniMissingTest : public JniHelperTest, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(JniMissingTest, AMissingClassOrMethodFailsTheLookupClearsTheExceptionAndSaysSo) {
  const MissingCase& c = GetParam();
  JniMethodInfo info;
  info.methodID = reinterpret_cast<jmethodID>(1);  // a stale value must not survive a failed lookup

  EXPECT_FALSE(JniHelper::getStaticMethodInfo(info, c.classPath, c.method, c.signature));
  EXPECT_EQ(info.methodID, nullptr);
  EXPECT_EQ(info.classID, nullptr);
  EXPECT_TRUE(LogCapture::contains(c.logged, "JniHelper"));
  // The VM is still usable afterwards.
  EXPECT_TRUE(find("ping", "()V").ok);
}

// WrongSignature asks for the existing answer method with "()Z" instead of "()I": JNI matches the
// return type too, so it counts as missing.
INSTANTIATE_TEST_SUITE_P(
    Lookups, JniMissingTest,
    ::testing::Values(MissingCase{"MissingClass", "probe/NoSuchHost", "ping", "()V",
                                  "class probe/NoSuchHost"},
                      MissingCase{"MissingMethod", kProbe, "showAdMob", "()V", "showAdMob()V"},
                      MissingCase{"WrongSignature", kProbe, "answer", "()Z", "answer()Z"},
                      MissingCase{"DottedClassPath", "probe.HostProbe", "ping", "()V", "probe.HostProbe"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(JniHelperTest, AMethodThatThrowsGivesNoResultAndTheExceptionIsClearedAndLogged) {
  Found voidMethod = find("fail", "()V");
  ASSERT_TRUE(voidMethod.ok);
  EXPECT_FALSE(JniHelper::callStaticVoidMethod(voidMethod.info));
  EXPECT_FALSE(voidMethod.info.env->ExceptionCheck());
  EXPECT_TRUE(LogCapture::contains("java.lang.IllegalStateException: probe failure", "JniHelper"));

  Found booleanMethod = find("failBoolean", "()Z");
  ASSERT_TRUE(booleanMethod.ok);
  // An empty optional, not false, so a caller can tell a method that threw from one that answered
  // no.
  EXPECT_EQ(JniHelper::callStaticBooleanMethod(booleanMethod.info), std::nullopt);
  EXPECT_FALSE(booleanMethod.info.env->ExceptionCheck());
}

TEST_F(JniHelperTest, AStringMethodReturningNullReadsAsEmptyText) {
  Found f = find("nothing", "()Ljava/lang/String;");
  ASSERT_TRUE(f.ok);
  // A null string is a result and reads as "". A method that throws gives no value at all.
  EXPECT_EQ(JniHelper::callStaticStringMethod(f.info), "");
  EXPECT_EQ(JniHelper::jstring2string(nullptr), "");
}

// `utf8` is a std::string because one text contains a NUL, and `javaCodePoints` lists what Java
// should see as hexadecimal code points split by spaces.
struct TextCase {
  const char* name;
  std::string utf8;
  const char* javaCodePoints;
};

class JniStringTest : public JniHelperTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(JniStringTest, TextSurvivesBothDirectionsAndJavaSeesTheRightCharacters) {
  const TextCase& c = GetParam();
  Found echo = find("echo", "(Ljava/lang/String;)Ljava/lang/String;");
  Found codePoints = find("codePoints", "(Ljava/lang/String;)Ljava/lang/String;");
  ASSERT_TRUE(echo.ok && codePoints.ok);
  JniLocalRef<jstring> text(echo.info.env, JniHelper::newStringUTF(echo.info.env, c.utf8));
  ASSERT_TRUE(text);

  // Echo alone could pass if both conversions were wrong in opposite ways, so the characters are
  // first checked as Java sees them.
  EXPECT_EQ(JniHelper::callStaticStringMethod(codePoints.info, text.get()), c.javaCodePoints);
  EXPECT_EQ(JniHelper::callStaticStringMethod(echo.info, text.get()), c.utf8);
}

// The emoji takes four UTF-8 bytes and two Java chars, yet must arrive as the single code point
// 1f600. EmbeddedNul passes its length of 3, as the text would otherwise end after the "a".
INSTANTIATE_TEST_SUITE_P(
    Texts, JniStringTest,
    ::testing::Values(TextCase{"Ascii", "NoIMEI", "4e 6f 49 4d 45 49"},
                      TextCase{"Accents", "caf\xc3\xa9 \xc3\xbc", "63 61 66 e9 20 fc"},
                      TextCase{"Cyrillic", "\xd0\x9f\xd1\x80\xd0\xb8", "41f 440 438"},
                      TextCase{"EmojiOutsideTheBmp", "a\xf0\x9f\x98\x80z", "61 1f600 7a"},
                      TextCase{"EmbeddedNul", std::string("a\0b", 3), "61 0 62"}, TextCase{"Empty", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(JniHelperTest, ANewThreadIsAttachedOnFirstUse) {
  std::optional<int> answer;
  // A JNIEnv belongs to one thread, so the worker does its own lookup and cannot borrow anything
  // from the main thread.
  std::thread worker([&] {
    Found f = find("answer", "()I");
    if (f.ok) answer = JniHelper::callStaticIntMethod(f.info);
  });
  // Joining before the read is what lets `answer` be a plain variable without a lock.
  worker.join();
  EXPECT_EQ(answer, 42);
}
