#pragma once

#include <gtest/gtest.h>

#include <jni.h>

#include <string>
#include <vector>

#include "engine/jni/JavaVm.h"
#include "engine/jni/JniHelper.h"
#include "engine/jni/JniLocalRef.h"

// Starts the Java VM once per test program with a host jar and the given JVM options.
class HostJvmEnvironment : public ::testing::Environment {
 public:
  HostJvmEnvironment(std::string jar, std::vector<std::string> options)
      : jar_(std::move(jar)), options_(std::move(options)) {}
  void SetUp() override { ASSERT_TRUE(engine::JavaVm::start(jar_, options_)) << "no Java VM for " << jar_; }

 private:
  std::string jar_;
  std::vector<std::string> options_;
};

// Sets a Java system property in the running VM (the desktop host reads its switches at every call).
inline void setJavaProperty(const std::string& key, const std::string& value) {
  engine::JniMethodInfo info;
  ASSERT_TRUE(engine::JniHelper::getStaticMethodInfo(
      info, "java/lang/System", "setProperty", "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;"));
  engine::JniLocalRef<jclass> system(info.env, info.classID);
  engine::JniLocalRef<jstring> keyText(info.env, engine::JniHelper::newStringUTF(info.env, key));
  engine::JniLocalRef<jstring> valueText(info.env, engine::JniHelper::newStringUTF(info.env, value));
  ASSERT_TRUE(engine::JniHelper::callStaticStringMethod(info, keyText.get(), valueText.get()).has_value());
}

inline void clearJavaProperty(const std::string& key) {
  engine::JniMethodInfo info;
  ASSERT_TRUE(engine::JniHelper::getStaticMethodInfo(info, "java/lang/System", "clearProperty",
                                                     "(Ljava/lang/String;)Ljava/lang/String;"));
  engine::JniLocalRef<jclass> system(info.env, info.classID);
  engine::JniLocalRef<jstring> keyText(info.env, engine::JniHelper::newStringUTF(info.env, key));
  ASSERT_TRUE(engine::JniHelper::callStaticStringMethod(info, keyText.get()).has_value());
}
