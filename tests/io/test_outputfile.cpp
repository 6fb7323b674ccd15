// Saving a file: replacing keeps the old file until the new one is whole,
// links and devices are written where they point, failures leave no trace.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <set>
#include <string>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "CoreTestSupport.h"
#include "io/OutputFile.h"

namespace {

using coretest::ReadBytes;
using coretest::WriteBytes;

class OutputFileTest : public ::testing::Test {
protected:
    static mode_t Mode(const std::string& path)
    {
        struct stat st {};
        ::stat(path.c_str(), &st);
        return st.st_mode;
    }
    // A device node like /dev/<name> inside the test's folder, so that a save
    // that wrongly renamed over it could never harm the system's own. Where
    // nodes cannot be made and we are not root, the system's own serves:
    // nobody else may replace it then.
    std::string Device(const char* name, unsigned minor)
    {
        const std::string clone = folder_.Path(name);
        if (::mknod(clone.c_str(), S_IFCHR | 0666, makedev(1, minor)) == 0)
            return clone;
        if (::geteuid() != 0)
            return std::string("/dev/") + name;
        return {};
    }

    coretest::TempFolder folder_;
};

TEST_F(OutputFileTest, NewFileGetsTheBytesAndNothingElseIsLeft)
{
    const std::string bytes = "ID  a\r\n\xff\xfe\x80\r\n//\r\n";
    std::string reason;
    ASSERT_TRUE(io::SaveBytes(folder_.Path("new.embl"), bytes, &reason)) << reason;
    EXPECT_EQ(ReadBytes(folder_.Path("new.embl")), bytes);
    EXPECT_EQ(folder_.Names(), (std::set<std::string>{"new.embl"}));
    const mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(Mode(folder_.Path("new.embl")) & 07777, 0666 & ~mask);
}

TEST_F(OutputFileTest, ReplacingKeepsPermissionsAndCanEmptyTheFile)
{
    WriteBytes(folder_.Path("old.txt"), "old contents, longer than the new ones");
    ASSERT_EQ(::chmod(folder_.Path("old.txt").c_str(), 0640), 0);
    ASSERT_TRUE(io::SaveBytes(folder_.Path("old.txt"), "new\r\n"));
    EXPECT_EQ(ReadBytes(folder_.Path("old.txt")), "new\r\n");
    EXPECT_EQ(Mode(folder_.Path("old.txt")) & 07777, 0640u);
    ASSERT_TRUE(io::SaveBytes(folder_.Path("old.txt"), ""));
    EXPECT_EQ(ReadBytes(folder_.Path("old.txt")), "");
    EXPECT_EQ(folder_.Names(), (std::set<std::string>{"old.txt"}));
}

TEST_F(OutputFileTest, LinkStaysALinkAndItsFileGetsTheBytes)
{
    ASSERT_EQ(::mkdir(folder_.Path("real").c_str(), 0755), 0);
    WriteBytes(folder_.Path("real/file.fasta"), "old");
    // A relative link, resolved from the link's own folder.
    ASSERT_EQ(::symlink("real/file.fasta", folder_.Path("link.fasta").c_str()), 0);
    ASSERT_TRUE(io::SaveBytes(folder_.Path("link.fasta"), ">x\r\nACGT\r\n"));
    struct stat st {};
    ASSERT_EQ(::lstat(folder_.Path("link.fasta").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(ReadBytes(folder_.Path("real/file.fasta")), ">x\r\nACGT\r\n");
    EXPECT_EQ(folder_.Names("real"), (std::set<std::string>{"file.fasta"}));

    // A link to a file that does not exist yet creates that file.
    ASSERT_EQ(::symlink(folder_.Path("real/later.fasta").c_str(), folder_.Path("dangling").c_str()), 0);
    ASSERT_TRUE(io::SaveBytes(folder_.Path("dangling"), "x\r\n"));
    ASSERT_EQ(::lstat(folder_.Path("dangling").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(ReadBytes(folder_.Path("real/later.fasta")), "x\r\n");
}

TEST_F(OutputFileTest, DeviceIsWrittenInPlace)
{
    const std::string null = Device("null", 3);
    if (null.empty())
        GTEST_SKIP() << "no device node can be made here";
    std::string reason;
    ASSERT_TRUE(io::SaveBytes(null, "ID  a\r\n//\r\n", &reason)) << reason;
    EXPECT_TRUE(S_ISCHR(Mode(null)));
    if (null.rfind(folder_.path(), 0) == 0) {
        EXPECT_EQ(folder_.Names(), (std::set<std::string>{"null"}));
    }
}

TEST_F(OutputFileTest, PipeIsWrittenInPlace)
{
    ASSERT_EQ(::mkfifo(folder_.Path("pipe").c_str(), 0600), 0);
    std::string received;
    std::thread reader([&] { received = ReadBytes(folder_.Path("pipe")); });
    const bool ok = io::SaveBytes(folder_.Path("pipe"), ">p\r\nACGT\r\n");
    reader.join();
    EXPECT_TRUE(ok);
    EXPECT_EQ(received, ">p\r\nACGT\r\n");
    struct stat st {};
    ASSERT_EQ(::lstat(folder_.Path("pipe").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// Targets that cannot be written, for root too. Each time the folder keeps
// exactly what it held.
TEST_F(OutputFileTest, FailureReportsAReasonAndLeavesNoTrace)
{
    ASSERT_EQ(::mkdir(folder_.Path("folder").c_str(), 0755), 0);
    WriteBytes(folder_.Path("folder/inside"), "kept");
    const std::string full = Device("full", 7);
    const std::set<std::string> before = folder_.Names();

    std::vector<std::pair<std::string, std::string>> targets = {
        {"missing folder", folder_.Path("no/such/folder/out.embl")},
        {"target is a folder", folder_.Path("folder")},
        {"name longer than NAME_MAX", folder_.Path(std::string(300, 'n') + ".embl")},
        {"empty name", ""},
    };
    if (!full.empty())
        targets.emplace_back("device that is full", full);
    for (const auto& [what, path] : targets) {
        std::string reason;
        EXPECT_FALSE(io::SaveBytes(path, std::string(100000, 'A'), &reason)) << what;
        EXPECT_FALSE(reason.empty()) << what;
        EXPECT_EQ(folder_.Names(), before) << what;
    }
    EXPECT_EQ(ReadBytes(folder_.Path("folder/inside")), "kept");
    EXPECT_EQ(folder_.Names("folder"), (std::set<std::string>{"inside"}));
}

TEST_F(OutputFileTest, AbandonedFileLeavesTheOldOne)
{
    WriteBytes(folder_.Path("keep.txt"), "old");
    {
        io::OutputFile file;
        ASSERT_TRUE(file.Open(folder_.Path("keep.txt")));
        ASSERT_TRUE(file.Write("half of the new"));
    }  // never committed
    EXPECT_EQ(ReadBytes(folder_.Path("keep.txt")), "old");
    EXPECT_EQ(folder_.Names(), (std::set<std::string>{"keep.txt"}));
}

// A save killed in the middle (kill -9, a crash) leaves the folder as it
// was: the old file, or nothing where there was none, and no half-written
// file under any name.
TEST_F(OutputFileTest, KilledSaveLeavesNothingBehind)
{
    for (const bool old : {true, false}) {
        coretest::TempFolder folder;
        const std::string target = folder.Path("out.embl");
        if (old)
            WriteBytes(target, "old");
        const std::set<std::string> before = folder.Names();
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            ::alarm(20);  // never outlives a test that went wrong
            io::OutputFile file;
            const std::string block(1 << 20, 'A');
            if (!file.Open(target))
                ::_exit(2);
            for (int i = 0; i < 8; ++i)
                file.Write(block);
            [[maybe_unused]] ssize_t said = ::write(ready[1], "w", 1);  // half way: kill me now
            for (;;)
                ::pause();
        }
        ::close(ready[1]);
        char c = 0;
        ASSERT_EQ(::read(ready[0], &c, 1), 1) << "the save never got going";
        ::close(ready[0]);
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(folder.Names(), before) << (old ? "replacing" : "new file");
        if (old) {
            EXPECT_EQ(ReadBytes(target), "old");
        }
    }
}

}  // namespace
