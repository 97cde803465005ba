// The Win32 side of the platform layer: directory search with its attribute
// filters, files without sharing, the ANSI code page, named kernel objects and
// the executable's path.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Directory.h"
#include "platform/CodePage.h"
#include "runtime/Exception.h"
#include "platform/ExePath.h"
#include "platform/File.h"
#include "platform/KernelObjects.h"
#include "runtime/UString.h"
#include "startup/CameraLog.h"
#include "startup/Startup.h"
#include "support/TestSupport.h"

namespace zdl {
namespace {

// Returns the system's message for an error code in UTF-8, so the tests can build the exception
// texts they expect. Language 0 lets the system choose the language. When FormatMessageW finds no
// text it returns 0, and the result is empty.
std::string systemText(DWORD code) {
  wchar_t* buffer = nullptr;
  const DWORD n = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::string text = n ? toUtf8(std::u16string_view(reinterpret_cast<char16_t*>(buffer), n)) : "";
  // FORMAT_MESSAGE_ALLOCATE_BUFFER makes the system allocate the buffer, so it is released with
  // LocalFree.
  if (buffer) LocalFree(buffer);
  // Strips the trailing CR, LF and blanks that system messages end with.
  while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' '))
    text.pop_back();
  return text;
}

std::string backslashed(std::string path) {
  std::replace(path.begin(), path.end(), '/', '\\');
  return path;
}

// A failing ASSERT here leaves only this helper; the calling test continues.
void setAttributes(const std::string& path, DWORD attributes) {
  ASSERT_TRUE(SetFileAttributesA(path.c_str(), attributes)) << path;
}

// Directories "hidden", "h1" and "f1" are marked hidden and "system" is marked system. "data" and
// "h2" stay visible, and "f2.zdl" is a plain file.
TEST(DirectoryWin32, DirectoryTestTakesTheFirstVisibleEntryOfTheSearch) {
  test::TempDir tmp;
  const std::string dir = backslashed(tmp.path());
  for (const char* name : {"data", "hidden", "system", "h1", "h2", "f1"})
    std::filesystem::create_directory(dir + "\\" + name);
  test::writeFileBytes(dir + "\\file.zdl", {1});
  test::writeFileBytes(dir + "\\f2.zdl", {1});
  setAttributes(dir + "\\hidden", FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN);
  setAttributes(dir + "\\system", FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_SYSTEM);
  setAttributes(dir + "\\h1", FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN);
  setAttributes(dir + "\\f1", FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN);
  struct Case {
    std::string path;
    bool directory;
  };
  const Case cases[] = {
      {dir, true},
      {dir + "\\data", true},
      {dir + "/data", true},
      {dir + "\\DATA", true},            // the file system compares names case-insensitively
      {dir + "\\data\\", false},         // taken as typed: the search finds nothing
      {dir + "\\hidden", false},
      {dir + "\\system", false},
      {dir + "\\file.zdl", false},
      {dir + "\\missing", false},
      {dir + "\\da*", true},             // wildcards are the search's: it finds "data"
      {dir + "\\h?", true},              // "h1" is hidden and passed over, "h2" counts
      {dir + "\\f*", false},             // "f1" passed over, "f2.zdl" is a file
      {"", false},
  };
  // Streams each path into its failure message, so a failing case names its path.
  for (const auto& c : cases) EXPECT_EQ(isVisibleDirectory(c.path), c.directory) << c.path;
}

// Hidden and system files are listed like any other. ".zdl", ".xzdl" and ".bzdl" match in any
// letter case, and so does a directory named "sub.zdl". "dzdl", ".zdl.bak", ".tif" and the file
// inside "nested" are left out.
TEST(DirectoryWin32, ListingAdmitsEveryAttributeAndJoinsWithABackslash) {
  test::TempDir tmp;
  const std::string dir = backslashed(tmp.path());
  for (const char* name : {"LEAF.ZDL", "b.xzdl", "Mixed.XzDl", "hidden.zdl", "system.zdl",
                           "c.tif", "dzdl", "e.zdl.bak", "x.bzdl"})
    test::writeFileBytes(dir + "\\" + name, {});
  std::filesystem::create_directory(dir + "\\sub.zdl");
  std::filesystem::create_directory(dir + "\\nested");
  test::writeFileBytes(dir + "\\nested\\inner.zdl", {});
  setAttributes(dir + "\\hidden.zdl", FILE_ATTRIBUTE_HIDDEN);
  setAttributes(dir + "\\system.zdl", FILE_ATTRIBUTE_SYSTEM);

  std::vector<std::string> listed = listMeasurementFiles(dir);
  // The order is the file system's; only the set is fixed.
  std::sort(listed.begin(), listed.end());
  std::vector<std::string> expected;
  for (const char* name :
       {"LEAF.ZDL", "b.xzdl", "Mixed.XzDl", "hidden.zdl", "system.zdl", "sub.zdl", "x.bzdl"})
    expected.push_back(dir + "\\" + name);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(listed, expected);
  // A directory that does not exist gives an empty list, not an error.
  EXPECT_TRUE(listMeasurementFiles(dir + "\\missing").empty());
}

TEST(FileWin32, ExistenceIsFalseForDirectoriesAndMissingNames) {
  test::TempDir tmp;
  const std::string dir = backslashed(tmp.path());
  test::writeFileBytes(dir + "\\a.zdl", {1});
  std::filesystem::create_directory(dir + "\\d.zdl");
  EXPECT_TRUE(fileExists(dir + "\\a.zdl"));
  // A name differing only in case finds the same file.
  EXPECT_TRUE(fileExists(dir + "\\A.ZDL"));
  EXPECT_FALSE(fileExists(dir + "\\d.zdl"));
  EXPECT_FALSE(fileExists(dir + "\\missing.zdl"));
  // deleteFile reports true once, and false when the file is already gone.
  EXPECT_TRUE(deleteFile(dir + "\\a.zdl"));
  EXPECT_FALSE(fileExists(dir + "\\a.zdl"));
  EXPECT_FALSE(deleteFile(dir + "\\a.zdl"));
}

// While a File is open, a second read and a create over it both fail with a sharing violation.
// Open errors print the path bare, while create errors quote it. The system's message is appended
// after the German text.
TEST(FileWin32, FilesAreNotSharedWhileOpen) {
  test::TempDir tmp;
  const std::string path = backslashed(tmp.path()) + "\\leaf.zdl";
  test::writeFileBytes(path, {1, 2, 3});
  const std::string openText = "Datei " + path + " kann nicht geöffnet werden. ";
  const std::string createText = "Datei \"" + path + "\" kann nicht erstellt werden. ";
  {
    File reading(path, File::Mode::Read);
    EXPECT_EQ(reading.size(), 3);
    try {
      File second(path, File::Mode::Read);
      ADD_FAILURE() << "a second open succeeded";
    } catch (const EFOpenError& e) {
      EXPECT_EQ(std::string(e.what()), openText + systemText(ERROR_SHARING_VIOLATION));
    }
    try {
      File replace(path, File::Mode::Create);
      ADD_FAILURE() << "a create over an open file succeeded";
    } catch (const EFCreateError& e) {
      EXPECT_EQ(std::string(e.what()), createText + systemText(ERROR_SHARING_VIOLATION));
    }
  }
  {
    // Creating empties the existing file. Another handle is refused even when it offers full read
    // and write sharing.
    File created(path, File::Mode::Create);
    EXPECT_EQ(created.size(), 0);
    EXPECT_THROW(File(path, File::Mode::Read), EFOpenError);
    const HANDLE other = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                     nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_EQ(other, INVALID_HANDLE_VALUE);
    // Closes the handle if it was opened after all, so the file is not left held.
    if (other != INVALID_HANDLE_VALUE) CloseHandle(other);
    const std::uint8_t bytes[] = {9, 8, 7, 6};
    EXPECT_EQ(created.write(bytes, sizeof bytes), sizeof bytes);
  }
  // Once created's scope ends, the file holds exactly the four written bytes.
  EXPECT_EQ(test::readFileBytes(path), (std::vector<std::uint8_t>{9, 8, 7, 6}));
}

TEST(FileWin32, FailuresCarryTheSystemsText) {
  test::TempDir tmp;
  const std::string dir = backslashed(tmp.path());
  try {
    // A missing file gives ERROR_FILE_NOT_FOUND.
    File f(dir + "\\missing.zdl", File::Mode::Read);
    ADD_FAILURE();
  } catch (const EFOpenError& e) {
    EXPECT_EQ(std::string(e.what()), "Datei " + dir + "\\missing.zdl kann nicht geöffnet werden. " +
                                         systemText(ERROR_FILE_NOT_FOUND));
  }
  try {
    // A missing folder makes the create fail with ERROR_PATH_NOT_FOUND.
    File f(dir + "\\no\\leaf.tif", File::Mode::Create);
    ADD_FAILURE();
  } catch (const EFCreateError& e) {
    EXPECT_EQ(std::string(e.what()), "Datei \"" + dir +
                                         "\\no\\leaf.tif\" kann nicht erstellt werden. " +
                                         systemText(ERROR_PATH_NOT_FOUND));
  }
}

// Names outside the ANSI code page (Greek, Cyrillic, CJK): every file call
// takes and gives them unchanged, in UTF-8.
TEST(FileWin32, NamesOutsideTheAnsiCodePageReachTheFileSystemUnchanged) {
  struct Case {
    const char* folder;
    const char* file;
  };
  const Case cases[] = {
      {"Μετρήσεις", "Φύλλο.zdl"},
      {"測定", "叶片.xzdl"},
      {"Данные 1", "Лист.zdl"},
  };
  test::TempDir tmp;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string dir = backslashed(tmp.path()) + "\\" + c.folder;
    const std::string path = dir + "\\" + c.file;
    // The folder is made through std::filesystem, apart from the code under test.
    std::filesystem::create_directory(test::nativePath(dir));
    EXPECT_TRUE(isVisibleDirectory(dir));
    EXPECT_FALSE(fileExists(path));
    {
      File created(path, File::Mode::Create);
      const std::uint8_t bytes[] = {1, 2, 3};
      EXPECT_EQ(created.write(bytes, sizeof bytes), sizeof bytes);
    }
    // The file system holds exactly that name, no substitute for it.
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(test::nativePath(dir))) {
      const std::wstring name = e.path().filename().wstring();
      // Each wchar_t is copied into a char16_t, which is the same width on Windows, and the result
      // is converted to UTF-8 for comparison.
      names.push_back(toUtf8(std::u16string(name.begin(), name.end())));
    }
    EXPECT_EQ(names, std::vector<std::string>{c.file});
    EXPECT_TRUE(fileExists(path));
    EXPECT_FALSE(isVisibleDirectory(path));
    // fullPath returns an already absolute path unchanged, characters included.
    EXPECT_EQ(fullPath(path), path);
    {
      File reading(path, File::Mode::Read);
      std::uint8_t back[4] = {};
      // Asking for 4 bytes returns the 3 the file holds.
      EXPECT_EQ(reading.read(back, sizeof back), 3u);
      EXPECT_EQ(back[2], 3);
    }
    EXPECT_EQ(listMeasurementFiles(dir), std::vector<std::string>{path});
    // The missing name repeats the folder's characters, so the error text must carry them intact
    // too.
    const std::string missing = dir + "\\" + c.folder + ".zdl";
    try {
      File f(missing, File::Mode::Read);
      ADD_FAILURE() << "a missing file was opened";
    } catch (const EFOpenError& e) {
      EXPECT_EQ(std::string(e.what()), "Datei " + missing + " kann nicht geöffnet werden. " +
                                           systemText(ERROR_FILE_NOT_FOUND));
    }
    EXPECT_TRUE(deleteFile(path));
    // Removal is checked through std::filesystem, apart from the code under test.
    EXPECT_FALSE(std::filesystem::exists(test::nativePath(path)));
  }
}

TEST(UStringWin32, EightBitItemsUseTheAnsiCodePage) {
  // The byte values in the cases hold only for code page 1252, so other code pages skip the test.
  if (GetACP() != 1252) GTEST_SKIP() << "cases written for code page 1252, this is " << GetACP();
  struct Case {
    std::string ansi;
    std::u16string text;
  };
  const Case cases[] = {
      {"plain", u"plain"},
      {"\x80", u"\u20AC"},          // euro sign: 0x80 in 1252, not U+0080
      {"\xE4\xF6\xFC\xDF", u"\u00E4\u00F6\u00FC\u00DF"},
      {"\x84\x93", u"\u201E\u201C"},  // German quotation marks
      {std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
      {"", u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(toUtf8(c.text));
    EXPECT_EQ(fromAnsi(c.ansi), c.text);
    EXPECT_EQ(toAnsi(c.text), c.ansi);
    EXPECT_TRUE(representableInAnsi(c.text));
  }
  // No best-fit look-alikes: characters without a form become '?'.
  for (const std::u16string text : {u"\u03A9", u"\u0100", u"\u4E2D", u"\xD800"}) {
    SCOPED_TRACE(toUtf8(text));
    EXPECT_EQ(toAnsi(text), "?");
    EXPECT_FALSE(representableInAnsi(text));
  }
}

TEST(KernelObjectsWin32, NamedObjectsAreRealAndSharedByName) {
  KernelHandle event = createNamedEvent(u"zdltest.Event", true, true);
  KernelHandle mutex = createNamedMutex(u"zdltest.Mutex", false);
  ASSERT_NE(event, nullptr);
  ASSERT_NE(mutex, nullptr);

  const HANDLE e = OpenEventA(SYNCHRONIZE, FALSE, "zdltest.Event");
  ASSERT_NE(e, nullptr);
  // Two zero-timeout waits both succeed, which shows the event stays signalled after a wait.
  EXPECT_EQ(WaitForSingleObject(e, 0), WAIT_OBJECT_0);  // manual reset, signalled
  EXPECT_EQ(WaitForSingleObject(e, 0), WAIT_OBJECT_0);
  CloseHandle(e);
  const HANDLE m = OpenMutexA(SYNCHRONIZE, FALSE, "zdltest.Mutex");
  ASSERT_NE(m, nullptr);
  CloseHandle(m);

  // Events and mutexes share one name space, so creating a mutex under an event's name fails, and
  // the reverse fails too.
  EXPECT_EQ(createNamedMutex(u"zdltest.Event", false), nullptr);
  EXPECT_EQ(createNamedEvent(u"zdltest.Mutex", true, false), nullptr);

  EXPECT_TRUE(closeKernelObject(event));
  EXPECT_TRUE(closeKernelObject(mutex));
  // The helper handles and the test's own handles are all closed by now, so the names no longer
  // open.
  EXPECT_EQ(OpenEventA(SYNCHRONIZE, FALSE, "zdltest.Event"), nullptr);
  EXPECT_EQ(OpenMutexA(SYNCHRONIZE, FALSE, "zdltest.Mutex"), nullptr);
}

// After runStartup, each name in the table must open as the kind given. Events are also checked
// for their signalled state; mutexes are only opened. runExit follows the checks.
TEST(KernelObjectsWin32, StartupCreatesTheNamedObjects) {
  runStartup();
  struct Case {
    const char* name;
    bool event;
    bool signalled;
  };
  const Case cases[] = {
      {"VimbaMutex", false, false},   {"TimeoutMutex", true, false},
      {"newhighFrame", true, true},   {"FrameMutex", false, false},
      {"currentFramefree", true, true}, {"CameraRunMutex", false, false},
      {"showFrameMutex", false, false}, {"updatePicture", false, false},
      {"SioMutex", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const HANDLE h = c.event ? OpenEventA(SYNCHRONIZE, FALSE, c.name)
                             : OpenMutexA(SYNCHRONIZE, FALSE, c.name);
    ASSERT_NE(h, nullptr);
    if (c.event) {
      EXPECT_EQ(WaitForSingleObject(h, 0) == WAIT_OBJECT_0, c.signalled);
    }
    CloseHandle(h);
  }
  runExit();
}

// removeStaleCameraLog deletes Vimba.log only where the directory converts to the ANSI code page.
// Under the omega directory the log stays.
TEST(CameraLogWin32, DeletedOnlyWhereTheAnsiPathReaches) {
  if (GetACP() != 1252) GTEST_SKIP() << "cases written for code page 1252";
  struct Case {
    std::u16string subdirectory;
    bool deleted;
  };
  const Case cases[] = {
      {u"bin", true},
      {u"\u00C4rger", true},   // A with diaeresis has a form in the ANSI code page
      {u"\u03A9mega", false},  // capital omega has none: the 8-bit path names no file
  };
  test::TempDir tmp;
  for (const auto& c : cases) {
    SCOPED_TRACE(toUtf8(c.subdirectory));
    const UString dir = fromAnsi(backslashed(tmp.path())) + u"\\" + c.subdirectory + u"\\";
    // The UString's char16_t data is read as wchar_t, which is the same width on Windows, to build
    // a wide path.
    const std::filesystem::path log(reinterpret_cast<const wchar_t*>((dir + u"Vimba.log").c_str()));
    std::filesystem::create_directory(log.parent_path());
    // The temporary stream writes one byte and closes at the end of the statement, before deletion
    // is tried.
    std::ofstream(log) << 'x';
    ASSERT_TRUE(std::filesystem::exists(log));
    removeStaleCameraLog(dir);
    EXPECT_EQ(std::filesystem::exists(log), !c.deleted);
  }
}

TEST(ExePathWin32, ExecutablePathIsTheModulesFileName) {
  wchar_t buffer[MAX_PATH * 4];
  const DWORD n = GetModuleFileNameW(nullptr, buffer, MAX_PATH * 4);
  ASSERT_GT(n, 0u);
  const UString path = executablePath();
  EXPECT_EQ(path, UString(buffer, buffer + n));
  // "test_windows.exe" has 16 characters, so the directory is the path with those removed, ending
  // in a backslash.
  EXPECT_EQ(path.substr(path.size() - 16), u"test_windows.exe");
  const UString dir = executableDirectory();
  EXPECT_EQ(dir, path.substr(0, path.size() - 16));
  EXPECT_EQ(dir.back(), u'\\');
}

}  // namespace
}  // namespace zdl
