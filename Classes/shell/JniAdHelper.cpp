/*
 * Forwards ad, browser, phone, store and device requests to static Java methods of the host class.
 * Each operation makes a short-lived HostMethod from a method name and a JNI signature, calls it
 * at once and lets it release the class reference. Results travel back as optionals, and the
 * operation turns an empty one into its own fall-back, so callers see plain values. Nothing is
 * cached here: each operation makes its HostMethod anew.
 */
#include "shell/JniAdHelper.h"

#include <optional>

#include "engine/base/Log.h"
#include "engine/jni/JniHelper.h"
#include "engine/jni/JniLocalRef.h"

namespace {

using engine::JniHelper;

constexpr const char* kTag = "JniAdHelper";

// One static method of the host class, looked up when made; the class reference is released when it
// goes. A host without the method leaves it not found, and every call then gives nullopt / false.
class HostMethod {
 public:
  // The signature must match the Java method exactly or the lookup fails: "(I)Z" takes an int and
  // returns a boolean.
  HostMethod(const char* name, const char* signature)
      : found_(JniHelper::getStaticMethodInfo(info_, JniAdHelper::kHostClassPath, name, signature)),
        hostClass_(info_.env, info_.classID) {}

  bool found() const { return found_; }

  template <typename... Args>
  void callVoid(Args... args) {
    if (found_) JniHelper::callStaticVoidMethod(info_, args...);
  }
  void callVoidWithText(const std::string& text) {
    if (!found_) return;
    // The Java string is a local reference, which argument holds until the call has returned and
    // then releases.
    engine::JniLocalRef<jstring> argument(info_.env, JniHelper::newStringUTF(info_.env, text));
    JniHelper::callStaticVoidMethod(info_, argument.get());
  }
  template <typename... Args>
  std::optional<bool> callBool(Args... args) {
    // Empty when the method was not found, and also when the helper itself returns an empty
    // optional.
    return found_ ? JniHelper::callStaticBooleanMethod(info_, args...) : std::nullopt;
  }
  template <typename... Args>
  std::optional<int> callInt(Args... args) {
    return found_ ? JniHelper::callStaticIntMethod(info_, args...) : std::nullopt;
  }
  template <typename... Args>
  std::optional<std::string> callString(Args... args) {
    return found_ ? JniHelper::callStaticStringMethod(info_, args...) : std::nullopt;
  }

 private:
  // Keep this order: members are initialised as declared, so the lookup behind found_ fills info_
  // before hostClass_ takes the class reference from it.
  engine::JniMethodInfo info_;
  bool found_;
  engine::JniLocalRef<jclass> hostClass_;
};

void callVoid(const char* method) {
  // The temporary lives to the end of the statement, so the class reference is still held during
  // the call.
  HostMethod(method, "()V").callVoid();
}

void callWithText(const char* method, const std::string& text) {
  HostMethod(method, "(Ljava/lang/String;)V").callVoidWithText(text);
}

}  // namespace

void JniAdHelper::showFullScreenBanner() {
  callVoid("showFullScreenBanner");
}

void JniAdHelper::showAdMob() {
  engine::log(kTag, "JniAdHelper - showAdMob");
  callVoid("showAdMob");
}

void JniAdHelper::hideAdMob() {
  engine::log(kTag, "JniAdHelper - hideAdMob");
  callVoid("hideAdMob");
}

bool JniAdHelper::showChartboost(int type) {
  // The cast gives the variadic call a jint, as the "I" in the signature demands.
  return HostMethod("showChartboost", "(I)Z").callBool(static_cast<jint>(type)).value_or(false);
}

void JniAdHelper::hideChartboost() {
  callVoid("hideChartboost");
}

bool JniAdHelper::isChartboostVisible() {
  return HostMethod("isChartboostVisible", "()Z").callBool().value_or(false);
}

void JniAdHelper::JniCallBrowser(const std::string& url) {
  engine::log(kTag, "JniAdHelper - JniCallBrowser");
  callWithText("openUrl", url);
}

void JniAdHelper::callPhone(const std::string& number) {
  engine::log(kTag, "JniAdHelper - callPhone");
  callWithText("callPhone", number);
}

bool JniAdHelper::checkCallPhonePermission() {
  return HostMethod("checkCallPhonePermission", "()Z").callBool().value_or(false);
}

void JniAdHelper::openMoreGameInMarket(int gameNumber) {
  HostMethod("openMoreGameInMarket", "(I)V").callVoid(static_cast<jint>(gameNumber));
}

void JniAdHelper::openLinkOrPackage(const std::string& packageOrLink) {
  engine::log(kTag, "JniAdHelper - openLinkOrPackage");
  HostMethod method("openLinkOrPackage", "(Ljava/lang/String;)V");
  // Checked here, although callVoidWithText checks too, so that the second log line appears only
  // when the host has the method.
  if (!method.found()) return;
  engine::log(kTag, "test JniAdHelper");
  method.callVoidWithText(packageOrLink);
}

void JniAdHelper::showPlusOne() {
  engine::log(kTag, "JniAdHelper - showPlusOne");
  callVoid("showPlusOne");
}

void JniAdHelper::hidePlusOne() {
  engine::log(kTag, "JniAdHelper - hidePlusOne");
  callVoid("hidePlusOne");
}

bool JniAdHelper::isNetworkAvailable() {
  engine::log(kTag, "JniAdHelper - isNetworkAvailable");
  return HostMethod("isNetworkAvailable", "()Z").callBool().value_or(false);
}

std::string JniAdHelper::getImei() {
  engine::log(kTag, "JniAdHelper - getImei");
  std::optional<std::string> imei = HostMethod("getImei", "()Ljava/lang/String;").callString();
  // Only a missing result becomes "NoIMEI"; an empty string from the host is returned as it is.
  if (!imei) return "NoIMEI";
  // The identifier is a secret: the log shows only its length.
  engine::logf(kTag, "JniAdHelper. IMEI is (%zu characters)", imei->size());
  return *imei;
}

int JniAdHelper::getDifferenceBetweenTimeZones() {
  engine::log(kTag, "JniAdHelper - getDifferenceBetweenTimeZones");
  return HostMethod("getDifferenceBetweenTimeZones", "()I").callInt().value_or(2);
}

std::string JniAdHelper::getStringResource(int id) {
  return HostMethod("getStringResource", "(I)Ljava/lang/String;")
      .callString(static_cast<jint>(id))
      .value_or("");
}
