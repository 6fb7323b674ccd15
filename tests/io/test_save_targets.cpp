// Odd targets for a save: what must fail fails with a reason and changes
// nothing (no old file touched, no device or link turned into a regular file,
// no ".vantrel-*" file left), and what must work works. Only targets that
// behave the same for root, as CI runs, and for an ordinary user.
#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "CoreTestSupport.h"
#include "io/OutputFile.h"

namespace {

namespace fs = std::filesystem;

// What a folder holds, with each name's kind and bytes (or link target), so
// that any change a save made shows.
std::string snapshot(const std::string& dir)
{
    std::string out;
    for (const auto& item : fs::recursive_directory_iterator(dir)) {
        const std::string path = item.path().string();
        out += path.substr(dir.size()) + ": ";
        struct stat st {};
        ::lstat(path.c_str(), &st);
        if (S_ISLNK(st.st_mode))
            out += "link to " + fs::read_symlink(item.path()).string();
        else if (S_ISREG(st.st_mode))
            out += "file " + std::to_string(st.st_mode & 07777) + " " + coretest::ReadBytes(path);
        else if (S_ISCHR(st.st_mode))
            out += "device";
        else if (S_ISDIR(st.st_mode))
            out += "folder";
        else
            out += "other";
        out += "\n";
    }
    return out;
}

class SaveTargets : public ::testing::Test {
protected:
    std::string Path(const std::string& name) const { return folder_.Path(name); }
    // A device node in the test's folder, so that a save renaming over it
    // could never harm the system's own; empty when none can be made.
    std::string Device(const char* name, unsigned minor) const
    {
        const std::string node = Path(name);
        return ::mknod(node.c_str(), S_IFCHR | 0666, makedev(1, minor)) == 0 ? node : std::string();
    }
    coretest::TempFolder folder_;
};

TEST_F(SaveTargets, FailingTargetsChangeNothing)
{
    coretest::WriteBytes(Path("plain"), "a file, not a folder");
    ASSERT_EQ(::mkdir(Path("folder").c_str(), 0755), 0);
    coretest::WriteBytes(Path("folder/old.embl"), "ID  old\r\n//\r\n");
    ASSERT_EQ(::symlink("folder", Path("link-to-folder").c_str()), 0);
    ASSERT_EQ(::symlink("no/such/folder/x.embl", Path("link-into-nowhere").c_str()), 0);
    ASSERT_EQ(::symlink("loop-b", Path("loop-a").c_str()), 0);
    ASSERT_EQ(::symlink("loop-a", Path("loop-b").c_str()), 0);
    const std::string full = Device("full", 7);

    const struct {
        const char* what;
        std::string path;
        int error;
    } targets[] = {
        {"folder that does not exist", Path("no/such/folder/out.embl"), ENOENT},
        {"parent is a regular file", Path("plain/out.embl"), ENOTDIR},
        {"name longer than NAME_MAX", Path(std::string(NAME_MAX + 1, 'n')), ENAMETOOLONG},
        {"target is a folder", Path("folder"), EISDIR},
        {"link to a folder", Path("link-to-folder"), EISDIR},
        {"link into a folder that does not exist", Path("link-into-nowhere"), ENOENT},
        {"links in a loop", Path("loop-a"), ELOOP},
        {"disk full", full, ENOSPC},
    };
    const std::string before = snapshot(folder_.path());
    for (const auto& t : targets) {
        if (t.path.empty())
            continue;  // no device node here
        std::string reason;
        EXPECT_FALSE(io::SaveBytes(t.path, std::string(200000, 'G'), &reason)) << t.what;
        EXPECT_EQ(reason, std::strerror(t.error)) << t.what;
        EXPECT_EQ(snapshot(folder_.path()), before) << t.what;
    }
}

// A regular file whose folder takes no new file, for root too: the system's
// own kernel version file. It stays as it was.
TEST(SaveTargetsOfTheSystem, FileThatCannotBeReplaced)
{
    const std::string target = "/proc/version";
    const std::string old = coretest::ReadBytes(target);
    if (old.empty())
        GTEST_SKIP() << "no " << target << " here";
    std::string reason;
    EXPECT_FALSE(io::SaveBytes(target, "ID  x\r\n//\r\n", &reason));
    EXPECT_FALSE(reason.empty());
    EXPECT_EQ(coretest::ReadBytes(target), old);
}

TEST_F(SaveTargets, WorkingTargetsKeepWhatTheyAre)
{
    const std::string bytes = "ID  a\r\nXX\r\nSQ\r\n      ACGT      4\r\n//\r\n";

    // A device: written in place, still the device.
    const std::string null = Device("null", 3);
    if (!null.empty()) {
        ASSERT_TRUE(io::SaveBytes(null, bytes));
        struct stat st {};
        ASSERT_EQ(::lstat(null.c_str(), &st), 0);
        EXPECT_TRUE(S_ISCHR(st.st_mode));
    }

    // A chain of two links, one relative and one absolute: both stay links,
    // the file at the end gets the bytes and keeps its permissions.
    ASSERT_EQ(::mkdir(Path("data").c_str(), 0755), 0);
    coretest::WriteBytes(Path("data/real.embl"), "old");
    ASSERT_EQ(::chmod(Path("data/real.embl").c_str(), 0604), 0);
    ASSERT_EQ(::symlink(Path("data/real.embl").c_str(), Path("data/inner").c_str()), 0);
    ASSERT_EQ(::symlink("data/inner", Path("outer").c_str()), 0);
    ASSERT_TRUE(io::SaveBytes(Path("outer"), bytes));
    EXPECT_EQ(coretest::ReadBytes(Path("data/real.embl")), bytes);
    EXPECT_EQ(fs::read_symlink(Path("outer")).string(), "data/inner");
    EXPECT_EQ(fs::read_symlink(Path("data/inner")).string(), Path("data/real.embl"));
    struct stat st {};
    ASSERT_EQ(::stat(Path("data/real.embl").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0604u);

    // A file of another owner keeps its owner where we may give it back.
    if (::geteuid() == 0) {
        coretest::WriteBytes(Path("theirs.fasta"), "old");
        ASSERT_EQ(::chown(Path("theirs.fasta").c_str(), 4321, 4322), 0);
        ASSERT_TRUE(io::SaveBytes(Path("theirs.fasta"), bytes));
        ASSERT_EQ(::stat(Path("theirs.fasta").c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, 4321u);
        EXPECT_EQ(st.st_gid, 4322u);
        EXPECT_EQ(coretest::ReadBytes(Path("theirs.fasta")), bytes);
    }

    // A pipe with a reader: every byte goes through and the pipe stays.
    ASSERT_EQ(::mkfifo(Path("pipe").c_str(), 0600), 0);
    std::string received;
    std::thread reader([&] { received = coretest::ReadBytes(Path("pipe")); });
    const bool piped = io::SaveBytes(Path("pipe"), std::string(1 << 20, 'T'));
    reader.join();
    EXPECT_TRUE(piped);
    EXPECT_EQ(received, std::string(1 << 20, 'T'));
    ASSERT_EQ(::lstat(Path("pipe").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));

    // Nothing else appeared, no temporary file in any folder.
    for (const auto& item : fs::recursive_directory_iterator(folder_.path()))
        EXPECT_NE(item.path().filename().string().rfind(".vantrel-", 0), 0u) << item.path();
}

// The system's own null device: written, never replaced. Root, who could
// replace it, is shown the same on a node of its own above.
TEST(SaveTargetsOfTheSystem, DevNull)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes a null device of its own in WorkingTargetsKeepWhatTheyAre";
    struct stat st {};
    if (::stat("/dev/null", &st) != 0 || !S_ISCHR(st.st_mode))
        GTEST_SKIP() << "no /dev/null here";
    std::string reason;
    EXPECT_TRUE(io::SaveBytes("/dev/null", "ID  a\r\n//\r\n", &reason)) << reason;
    ASSERT_EQ(::lstat("/dev/null", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
}

}  // namespace
