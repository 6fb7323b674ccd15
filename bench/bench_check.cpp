// Checksums of the letters of a sequence file, entry by entry, read as a
// stream: the harness compares what Vantrel wrote with what the peers wrote.
//
//   bench_check FILE
//
// An entry begins at a ">" line (FASTA) or an "ID" line (EMBL-style); its
// letters are the alphabetic characters of its sequence lines, upper-cased:
// for FASTA every line up to the next ">", for EMBL-style the lines between
// the "SQ" line and "//". Digits, blanks and line ends do not count, so
// outputs wrapped or grouped differently compare equal when their letters do.
// Prints "entries N letters M digest HEX".
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

class Checker {
public:
    void Line(const char* p, std::size_t n)
    {
        if (n > 0 && p[0] == '>') {
            begin(false);
            return;
        }
        if (n >= 2 && p[0] == 'I' && p[1] == 'D' && !inEmblLetters_) {
            begin(true);
            return;
        }
        if (!inEntry_)
            return;
        if (embl_) {
            if (!inEmblLetters_) {
                if (n >= 2 && p[0] == 'S' && p[1] == 'Q')
                    inEmblLetters_ = true;
                return;
            }
            if (n >= 2 && p[0] == '/' && p[1] == '/') {
                end();
                return;
            }
        }
        for (std::size_t i = 0; i < n; ++i) {
            unsigned char c = static_cast<unsigned char>(p[i]);
            if (c >= 'a' && c <= 'z')
                c = static_cast<unsigned char>(c - 32);
            else if (c < 'A' || c > 'Z')
                continue;
            hash_ = (hash_ ^ c) * 0x100000001b3ULL;
            ++length_;
        }
    }
    void Finish() { end(); }
    void Print() const
    {
        std::printf("entries %llu letters %llu digest %016llx\n", static_cast<unsigned long long>(entries_),
                    static_cast<unsigned long long>(letters_), static_cast<unsigned long long>(digest_));
    }

private:
    void begin(bool embl)
    {
        end();
        inEntry_ = true;
        embl_ = embl;
        inEmblLetters_ = false;
        hash_ = 0xcbf29ce484222325ULL;
        length_ = 0;
    }
    void end()
    {
        if (!inEntry_)
            return;
        const std::uint64_t h = hash_ ^ (length_ * 0x9e3779b97f4a7c15ULL);
        digest_ = (digest_ ^ h) * 0xff51afd7ed558ccdULL + entries_;
        ++entries_;
        letters_ += length_;
        inEntry_ = false;
        inEmblLetters_ = false;
    }

    bool inEntry_ = false;
    bool embl_ = false;
    bool inEmblLetters_ = false;
    std::uint64_t hash_ = 0;
    std::uint64_t length_ = 0;
    std::uint64_t entries_ = 0;
    std::uint64_t letters_ = 0;
    std::uint64_t digest_ = 0;
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_check FILE\n");
        return 2;
    }
    const int fd = ::open(argv[1], O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        std::fprintf(stderr, "bench_check: %s: %s\n", argv[1], std::strerror(errno));
        return 1;
    }
    Checker checker;
    std::vector<char> block(std::size_t(4) << 20);
    std::string carry;
    for (;;) {
        const ssize_t n = ::read(fd, block.data(), block.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            std::fprintf(stderr, "bench_check: %s: %s\n", argv[1], std::strerror(errno));
            return 1;
        }
        if (n == 0)
            break;
        const char* p = block.data();
        const char* const end = p + n;
        while (p < end) {
            const char* eol = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
            if (!eol) {
                carry.append(p, static_cast<std::size_t>(end - p));
                break;
            }
            std::size_t len = static_cast<std::size_t>(eol - p);
            if (!carry.empty()) {
                carry.append(p, len);
                std::size_t cl = carry.size();
                if (cl && carry[cl - 1] == '\r')
                    --cl;
                checker.Line(carry.data(), cl);
                carry.clear();
            } else {
                if (len && p[len - 1] == '\r')
                    --len;
                checker.Line(p, len);
            }
            p = eol + 1;
        }
    }
    ::close(fd);
    if (!carry.empty()) {
        std::size_t cl = carry.size();
        if (carry[cl - 1] == '\r')
            --cl;
        checker.Line(carry.data(), cl);
    }
    checker.Finish();
    checker.Print();
    return 0;
}
