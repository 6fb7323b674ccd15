// Heap traffic of --convert: counts every operator new and delete while the
// core converts a file, and prints how many fall to each entry once the
// conversion is under way.
//
//   bench_convert [--choice embl|seq|fasta] FILE
//
// FILE (FASTA or EMBL-style) is converted into a temporary folder twice. The
// first conversion gives the size of the output; during the second, a watcher
// notes the counts when half of that has been written, and the allocations
// from there to the end, over the entries of that half, are the steady
// state's allocations per entry (how many records the first batches make
// depends on how the two threads happen to run, so it is left out).
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <chrono>
#include <cstdint>
#include <thread>

#include <dirent.h>
#include <execinfo.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <vector>

#include <unistd.h>

#include "seq/Convert.h"
#include "seq/FileName.h"

namespace {
std::atomic<std::size_t> g_news{0};
std::atomic<std::size_t> g_deletes{0};

std::atomic<std::size_t> g_bySize[64];
// With BENCH_CONVERT_TRACE=N, the first N allocations after half the output
// print where they come from (to standard error).
std::atomic<int> g_traceLeft{0};
thread_local bool t_tracing = false;

void trace()
{
    if (t_tracing || g_traceLeft.load(std::memory_order_relaxed) <= 0 || g_traceLeft.fetch_sub(1) <= 0)
        return;
    t_tracing = true;
    void* frames[16];
    const int n = ::backtrace(frames, 16);
    ::backtrace_symbols_fd(frames, n, 2);
    ::write(2, "--\n", 3);
    t_tracing = false;
}

void* counted(std::size_t size)
{
    g_news.fetch_add(1, std::memory_order_relaxed);
    trace();
    g_bySize[64 - __builtin_clzll(size | 1)].fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void* countedAligned(std::size_t size, std::align_val_t align)
{
    g_news.fetch_add(1, std::memory_order_relaxed);
    const auto a = static_cast<std::size_t>(align);
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a))
        return p;
    throw std::bad_alloc();
}

void release(void* p)
{
    if (p != nullptr) {
        g_deletes.fetch_add(1, std::memory_order_relaxed);
        std::free(p);
    }
}
}  // namespace

void* operator new(std::size_t size) { return counted(size); }
void* operator new[](std::size_t size) { return counted(size); }
void* operator new(std::size_t size, std::align_val_t a) { return countedAligned(size, a); }
void* operator new[](std::size_t size, std::align_val_t a) { return countedAligned(size, a); }
void operator delete(void* p) noexcept { release(p); }
void operator delete[](void* p) noexcept { release(p); }
void operator delete(void* p, std::size_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t) noexcept { release(p); }
void operator delete(void* p, std::align_val_t) noexcept { release(p); }
void operator delete[](void* p, std::align_val_t) noexcept { release(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { release(p); }

namespace {

struct Count {
    std::size_t news = 0;
    std::size_t deletes = 0;
};

std::size_t entriesIn(std::string_view text)
{
    std::size_t n = 0;
    for (std::size_t at = 0; at < text.size();) {
        if (text.compare(at, 1, ">") == 0 || text.compare(at, 2, "ID") == 0)
            ++n;
        const std::size_t eol = text.find('\n', at);
        if (eol == std::string_view::npos)
            break;
        at = eol + 1;
    }
    return n;
}

// Allocates nothing through operator new, so the watcher's looks do not
// count among the conversion's allocations. The output is written to a file
// that has no name until it is complete, so the files this process has
// open count too (the input, inode `skip`, aside).
std::uint64_t sizeOfFolder(const char* folder, ino_t skip)
{
    std::uint64_t total = 0;
    if (DIR* d = ::opendir(folder)) {
        while (dirent* e = ::readdir(d)) {
            struct stat st {};
            if (::fstatat(::dirfd(d), e->d_name, &st, 0) == 0 && S_ISREG(st.st_mode))
                total += static_cast<std::uint64_t>(st.st_size);
        }
        ::closedir(d);
    }
    if (DIR* d = ::opendir("/proc/self/fd")) {
        while (dirent* e = ::readdir(d)) {
            struct stat st {};
            if (e->d_name[0] != '.' && ::fstatat(::dirfd(d), e->d_name, &st, 0) == 0 && S_ISREG(st.st_mode) &&
                st.st_nlink == 0 && st.st_ino != skip)
                total += static_cast<std::uint64_t>(st.st_size);
        }
        ::closedir(d);
    }
    return total;
}

bool convert(seq::SaveChoice choice, const std::vector<std::string>& inputs, const std::string& output,
             Count& count)
{
    const std::size_t news = g_news.load();
    const std::size_t deletes = g_deletes.load();
    const bool ok = seq::Convert(choice, output, inputs, [](const std::string& message) {
        std::fprintf(stderr, "%s\n", message.c_str());
    });
    count.news = g_news.load() - news;
    count.deletes = g_deletes.load() - deletes;
    return ok;
}

int usage()
{
    std::fprintf(stderr, "usage: bench_convert [--choice embl|seq|fasta] FILE\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    seq::SaveChoice choice = seq::SaveChoice::Fasta;
    std::string input;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--choice" && i + 1 < argc) {
            const std::string c = argv[++i];
            if (c == "embl")
                choice = seq::SaveChoice::Embl;
            else if (c == "seq")
                choice = seq::SaveChoice::Seq;
            else if (c == "fasta")
                choice = seq::SaveChoice::Fasta;
            else
                return usage();
        } else if (input.empty()) {
            input = arg;
        } else {
            return usage();
        }
    }
    if (input.empty())
        return usage();

    std::size_t entries = 0;
    {
        std::ifstream in(input, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (text.empty()) {
            std::fprintf(stderr, "bench_convert: cannot read %s\n", input.c_str());
            return 1;
        }
        entries = entriesIn(text);
    }

    // A folder of its own in the system's temporary directory.
    const char* tmp = std::getenv("TMPDIR");
    std::string folder = std::string(tmp && *tmp ? tmp : P_tmpdir) + "/bench_convert.XXXXXX";
    if (::mkdtemp(folder.data()) == nullptr)
        return 1;
    const char* folderName = folder.c_str();
    struct stat inputStat {};
    const ino_t inputInode = ::stat(input.c_str(), &inputStat) == 0 ? inputStat.st_ino : 0;
    const std::string output = folder + "/out";
    Count once;
    Count twice;
    bool ok = convert(choice, {input}, output, once);
    struct stat st {};
    const std::uint64_t outputSize = ok && ::stat(output.c_str(), &st) == 0 ? std::uint64_t(st.st_size) : 0;
    std::remove(output.c_str());
    // The temporary output grows beside the target, unnamed (see
    // sizeOfFolder). A conversion so quick that the watcher first looks
    // after its end is measured again (a dozen times at most).
    std::size_t newsAtHalf = 0;
    std::size_t newsAtEnd = 0;
    for (int attempt = 0; ok && attempt < 12 && newsAtHalf == 0; ++attempt) {
        std::atomic<bool> watching{true};
        std::atomic<std::size_t> seenAt{0};
        std::atomic<std::uint64_t> seenSize{0};
        std::thread watcher([&] {
            while (watching.load()) {
                const std::uint64_t size = sizeOfFolder(folderName, inputInode);
                if (size >= outputSize / 2) {
                    seenAt = g_news.load();
                    seenSize = size;
                    if (const char* n = std::getenv("BENCH_CONVERT_TRACE"))
                        g_traceLeft = std::atoi(n);
                    return;
                }
                std::this_thread::sleep_for(std::chrono::microseconds(20));
            }
        });
        ok = convert(choice, {input}, output, twice);
        // The same count as the watcher's look: a second half without
        // allocations shows as the count at the end, seen while the output
        // was still short of its size.
        const std::size_t newsAfter = g_news.load();
        watching = false;
        watcher.join();
        std::remove(output.c_str());
        if (seenAt.load() != 0 && seenAt.load() <= newsAfter && seenSize.load() < outputSize) {
            newsAtHalf = seenAt.load();
            newsAtEnd = newsAfter;
        }
    }
    ::rmdir(folderName);
    if (!ok)
        return 1;

    if (std::getenv("BENCH_CONVERT_SIZES"))
        for (int b = 0; b < 64; ++b)
            if (g_bySize[b])
                std::printf("size < 2^%d: %zu\n", b, g_bySize[b].load());
    if (newsAtHalf == 0) {
        std::fprintf(stderr, "bench_convert: the output was never seen half written before the end\n");
        return 1;
    }
    // The watcher's own counts (a path string or two per look) are left out
    // by counting only from the moment it looked last.
    const double half = double(entries) / 2;
    const std::size_t secondNews = newsAtEnd - newsAtHalf;
    const double perEntry = entries == 0 ? 0.0 : double(secondNews) / half;
    std::printf("entries %zu: allocations %zu in all (first conversion %zu), %zu after half the output\n",
                entries, twice.news, once.news, secondNews);
    std::printf("allocations_per_entry %.4f\n", perEntry);
    return 0;
}
