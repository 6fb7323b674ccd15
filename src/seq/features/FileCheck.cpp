#include "seq/features/FileCheck.h"

#include <algorithm>
#include <deque>
#include <future>
#include <memory>
#include <thread>
#include <utility>

#include "seq/features/EntryCheck.h"

namespace seq::features {

namespace {
std::vector<EntryFindings> checkBatch(const EntryList& batch)
{
    std::vector<EntryFindings> out;
    for (std::size_t i = 0; i < batch.size(); ++i) {
        const EntryView entry = batch.View(i);
        std::vector<std::string> findings = CheckEntry(entry);
        if (!findings.empty())
            out.push_back(EntryFindings{std::string(entry.Name), std::move(findings)});
    }
    return out;
}
}  // namespace

FileCheckResult CheckFile(const std::string& path, FileFormat format,
                          const std::function<void(const EntryFindings&)>& found)
{
    // Up to one batch a spare core is checked while the reader reads on;
    // their findings are told in file order, the oldest batch first.
    struct Flight {
        EntryList entries;
        std::future<std::vector<EntryFindings>> work;  // ends before `entries` goes
    };
    const std::size_t most = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 2, 5) - 1;
    std::deque<std::unique_ptr<Flight>> flying;
    std::unique_ptr<Flight> spare;
    FileCheckResult result;
    auto tellOldest = [&] {
        std::unique_ptr<Flight> done = std::move(flying.front());
        flying.pop_front();
        for (const EntryFindings& entry : done->work.get()) {
            result.findings += entry.findings.size();
            found(entry);
        }
        spare = std::move(done);
    };
    ReadOptions options;
    options.take = [&](EntryList& batch) {
        if (flying.size() == most)
            tellOldest();
        std::unique_ptr<Flight> next = spare ? std::move(spare) : std::make_unique<Flight>();
        result.entries += batch.size();
        std::swap(next->entries, batch);  // the reader fills the checked batch's stores again
        const EntryList& checking = next->entries;
        next->work = std::async(std::launch::async, [&checking] { return checkBatch(checking); });
        flying.push_back(std::move(next));
    };
    EntryList through;
    result.read = ReadFile(path, format, through, options);
    while (!flying.empty())
        tellOldest();
    return result;
}

}  // namespace seq::features
