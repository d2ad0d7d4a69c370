#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "edition/EditionStore.h"
#include "edition/FakeEditionServer.h"
#include "edition/NetConnector.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpTestSupport.h"
#include "engine/platform/Image.h"
#include "engine/platform/MessageBox.h"
#include "shell/ShellTest.h"

namespace editiontest {

// A small PNG whose colour tells photos apart.
inline std::string pngBytes(std::uint8_t shade, int width = 4, int height = 3) {
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width * height * 4), 255);
  for (std::size_t i = 0; i < rgba.size(); i += 4) rgba[i] = shade;
  std::vector<std::uint8_t> png = engine::Image::encodePng(rgba, width, height);
  return std::string(png.begin(), png.end());
}

inline std::string jsonText(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// An edition reply: the members given, in order, as JSON strings.
inline std::string editionJson(const std::vector<std::pair<std::string, std::string>>& members) {
  std::string json = "{";
  for (const auto& [name, value] : members) {
    if (json.size() > 1) json += ", ";
    json += jsonText(name) + ": " + jsonText(value);
  }
  return json + "}";
}

// A property list of the content file with the given text keys and photos (Name, Type) in order.
inline std::string contentPlist(const std::vector<std::pair<std::string, std::string>>& keys,
                                const std::vector<std::vector<std::pair<std::string, std::string>>>& photos) {
  std::string body = "<dict>\n";
  for (const auto& [key, value] : keys) body += "<key>" + key + "</key><string>" + value + "</string>\n";
  body += "<key>Photos</key><dict>\n";
  int number = 0;
  for (const auto& photo : photos) {
    body += "<key>Photo_" + std::to_string(++number) + "</key><dict>";
    for (const auto& [key, value] : photo) body += "<key>" + key + "</key><string>" + value + "</string>";
    body += "</dict>\n";
  }
  return testsupport::plistDocument(body + "</dict>\n</dict>");
}

using ::drainUntil;  // engine/net/HttpTestSupport.h

// A temporary writable folder and settings store, a fake edition server configured as the game's
// edition server, and a fresh shared HTTP client for every test.
class EditionTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    engine::HttpClient::destroyInstance();
    engine::MainThreadQueue::instance().clear();
    engine::MessageBox::clearShown();
    settings()->setStringForKey(NetConnector::kServerRootKey, server.root());
  }
  void TearDown() override {
    engine::HttpClient::destroyInstance();
    engine::MainThreadQueue::instance().clear();
    engine::AutoreleasePool::current().drain();
    ShellTest::TearDown();
  }

  std::string writable(const std::string& name) { return folder_ / ("writable/" + name); }
  std::string readWritable(const std::string& name) { return folder_.read("writable/" + name); }
  bool writableExists(const std::string& name) { return std::filesystem::exists(writable(name)); }
  void writeWritable(const std::string& name, const std::string& bytes) {
    folder_.write("writable/" + name, bytes);
  }

  // A stored edition with these photos (Name, Type), each file holding pngBytes(`shade` + index).
  void storeEdition(const std::string& brandKey,
                    const std::vector<std::pair<std::string, std::string>>& photos, std::uint8_t shade = 10) {
    std::vector<std::vector<std::pair<std::string, std::string>>> records;
    for (std::size_t i = 0; i < photos.size(); ++i) {
      records.push_back({{"Name", photos[i].first}, {"Type", photos[i].second}});
      writeWritable(photos[i].first, pngBytes(static_cast<std::uint8_t>(shade + i)));
    }
    writeWritable(EditionStore::kContentFile,
                  contentPlist({{"ResponseBrandKey", brandKey}, {"ResponseBrandType", "1"}}, records));
  }

  // Runs the connector's download to its end.
  void download(NetConnector& connector) {
    connector.downLoadUpdate();
    ASSERT_TRUE(drainUntil([&] { return connector.downloadFinished; })) << "the download never ended";
  }
  void check(NetConnector& connector, const std::string& updateDate, const std::string& brandKey) {
    connector.checkUpdate(updateDate, brandKey);
    ASSERT_TRUE(drainUntil([&] { return connector.updateChecked; })) << "the check never ended";
  }

  FakeEditionServer server;
};

}  // namespace editiontest
