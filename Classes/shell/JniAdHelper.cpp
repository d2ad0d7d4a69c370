#include "shell/JniAdHelper.h"

#include <optional>
#include <utility>

#include "engine/base/Log.h"
#include "engine/jni/JniHelper.h"

namespace {

constexpr const char* kTag = "JniAdHelper";

// One call of a static host method: looks it up, converts text arguments, calls, and releases
// every local reference it made. A host that lacks the method gives `std::nullopt`, and so does a
// host method that throws (its exception is cleared, so later calls still work).
class HostCall {
 public:
  HostCall(const char* method, const char* signature)
      : found_(engine::JniHelper::getStaticMethodInfo(info_, JniAdHelper::kHostClassPath, method, signature)) {}
  ~HostCall() {
    if (found_) info_.env->DeleteLocalRef(info_.classID);
  }
  HostCall(const HostCall&) = delete;
  HostCall& operator=(const HostCall&) = delete;

  bool found() const { return found_; }

  template <typename... Args>
  bool callVoid(Args... args) {
    if (!found_) return false;
    info_.env->CallStaticVoidMethod(info_.classID, info_.methodID, args...);
    return !threw();
  }

  template <typename... Args>
  std::optional<bool> callBool(Args... args) {
    if (!found_) return std::nullopt;
    jboolean result = info_.env->CallStaticBooleanMethod(info_.classID, info_.methodID, args...);
    if (threw()) return std::nullopt;
    return result == JNI_TRUE;
  }

  template <typename... Args>
  std::optional<int> callInt(Args... args) {
    if (!found_) return std::nullopt;
    jint result = info_.env->CallStaticIntMethod(info_.classID, info_.methodID, args...);
    if (threw()) return std::nullopt;
    return static_cast<int>(result);
  }

  // A null Java string gives "".
  template <typename... Args>
  std::optional<std::string> callString(Args... args) {
    if (!found_) return std::nullopt;
    auto result = static_cast<jstring>(info_.env->CallStaticObjectMethod(info_.classID, info_.methodID, args...));
    if (threw()) return std::nullopt;
    std::string text = result ? engine::JniHelper::jstring2string(info_.env, result) : std::string();
    if (result) info_.env->DeleteLocalRef(result);
    return text;
  }

  // Calls a method taking one string.
  bool callVoidWithText(const std::string& text) {
    if (!found_) return false;
    jstring argument = engine::JniHelper::newStringUTF(info_.env, text);
    bool ok = callVoid(argument);
    if (argument) info_.env->DeleteLocalRef(argument);
    return ok;
  }

 private:
  bool threw() {
    if (!info_.env->ExceptionCheck()) return false;
    info_.env->ExceptionClear();
    engine::log(kTag, "the host method threw an exception; its result is ignored");
    return true;
  }

  engine::JniMethodInfo info_{};
  bool found_;
};

void callVoid(const char* method) { HostCall(method, "()V").callVoid(); }

}  // namespace

void JniAdHelper::showFullScreenBanner() { callVoid("showFullScreenBanner"); }

void JniAdHelper::showAdMob() {
  engine::log(kTag, "JniAdHelper - showAdMob");
  callVoid("showAdMob");
}

void JniAdHelper::hideAdMob() {
  engine::log(kTag, "JniAdHelper - hideAdMob");
  callVoid("hideAdMob");
}

bool JniAdHelper::showChartboost(int type) {
  return HostCall("showChartboost", "(I)Z").callBool(static_cast<jint>(type)).value_or(false);
}

void JniAdHelper::hideChartboost() { callVoid("hideChartboost"); }

bool JniAdHelper::isChartboostVisible() { return HostCall("isChartboostVisible", "()Z").callBool().value_or(false); }

void JniAdHelper::JniCallBrowser(const std::string& url) {
  engine::log(kTag, "JniAdHelper - JniCallBrowser");
  HostCall("openUrl", "(Ljava/lang/String;)V").callVoidWithText(url);
}

void JniAdHelper::callPhone(const std::string& number) {
  engine::log(kTag, "JniAdHelper - callPhone");
  HostCall("callPhone", "(Ljava/lang/String;)V").callVoidWithText(number);
}

bool JniAdHelper::checkCallPhonePermission() {
  return HostCall("checkCallPhonePermission", "()Z").callBool().value_or(false);
}

void JniAdHelper::openMoreGameInMarket(int gameNumber) {
  HostCall("openMoreGameInMarket", "(I)V").callVoid(static_cast<jint>(gameNumber));
}

void JniAdHelper::openLinkOrPackage(const std::string& packageOrLink) {
  engine::log(kTag, "JniAdHelper - openLinkOrPackage");
  HostCall call("openLinkOrPackage", "(Ljava/lang/String;)V");
  if (!call.found()) return;
  engine::log(kTag, "test JniAdHelper");
  call.callVoidWithText(packageOrLink);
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
  return HostCall("isNetworkAvailable", "()Z").callBool().value_or(false);
}

std::string JniAdHelper::getImei() {
  engine::log(kTag, "JniAdHelper - getImei");
  std::optional<std::string> imei = HostCall("getImei", "()Ljava/lang/String;").callString();
  if (!imei) return "NoIMEI";
  // The identifier is a secret: the log shows only its length.
  engine::logf(kTag, "JniAdHelper. IMEI is (%zu characters)", imei->size());
  return *imei;
}

int JniAdHelper::getDifferenceBetweenTimeZones() {
  engine::log(kTag, "JniAdHelper - getDifferenceBetweenTimeZones");
  return HostCall("getDifferenceBetweenTimeZones", "()I").callInt().value_or(2);
}

std::string JniAdHelper::getStringResource(int id) {
  return HostCall("getStringResource", "(I)Ljava/lang/String;").callString(static_cast<jint>(id)).value_or("");
}
