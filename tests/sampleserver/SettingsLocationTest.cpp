// Where the program finds its settings without --settings: beside it (the
// build's place) before ../share/restclient/ (an install's), in a tree that
// may lie anywhere.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "SettingsLocation.h"
#include "host/command/TempFile.h"

namespace RESTClient::sampleserver {
namespace {

namespace fs = std::filesystem;
using RESTClient::test::TempFolder;

void WriteSettings(const fs::path& path) {
  fs::create_directories(path.parent_path());
  std::ofstream(path) << "token_lifetime = 60\n";
  ASSERT_TRUE(fs::is_regular_file(path)) << path;
}

struct Tree {
  TempFolder root;
  fs::path bin = root.path() / "bin";
  fs::path beside = bin / kSettingsFileName;
  fs::path installed = root.path() / "share" / "restclient" / kSettingsFileName;
  Tree() { fs::create_directories(bin); }
};

TEST(SettingsLocation, AnInstalledTreeHasThemUnderShare) {
  const Tree tree;
  WriteSettings(tree.installed);
  EXPECT_EQ(fs::path(SettingsPathFrom(tree.bin)), tree.installed);
}

TEST(SettingsLocation, TheFileBesideTheProgramComesFirst) {
  const Tree tree;
  WriteSettings(tree.installed);
  WriteSettings(tree.beside);
  EXPECT_EQ(fs::path(SettingsPathFrom(tree.bin)), tree.beside);
}

TEST(SettingsLocation, WithoutEitherTheErrorNamesThePlaceBesideTheProgram) {
  const Tree tree;
  // A folder of that name is no settings file.
  fs::create_directories(tree.installed);
  EXPECT_EQ(fs::path(SettingsPathFrom(tree.bin)), tree.beside);
}

}  // namespace
}  // namespace RESTClient::sampleserver
