/*
 * Runs CheckEntry over every entry of a file through ReadBatches. checkBatch turns one batch into
 * the list of entries that have findings, the work step stores that list under the batch's slot,
 * and the deliver step counts the entries, reports the findings and empties the slot.
 */
#include "seq/features/FileCheck.h"

#include <utility>

#include "io/InputFile.h"
#include "seq/ReadBatches.h"
#include "seq/features/EntryCheck.h"

namespace seq::features {

namespace {
std::vector<EntryFindings> checkBatch(const EntryList& batch)
{
    std::vector<EntryFindings> out;
    for (std::size_t i = 0; i < batch.size(); ++i) {
        const EntryView entry = batch.View(i);
        // An entry without findings adds nothing here; CheckFile still counts it through the
        // batch's size.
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
    // Each batch is checked on a spare core as soon as it is read; the
    // findings are told in file order.
    FileCheckResult result;
    io::InputFile file;
    if (!file.Open(path)) {
        result.read.reason = file.Reason();
        return result;
    }
    // One list per batch slot: work fills the slot it is handed and deliver reads and clears that
    // same slot, so a slot's list lives only between the two steps.
    std::vector<std::vector<EntryFindings>> findings(kBatchSlots);
    BatchSteps steps;
    steps.work = [&](std::size_t slot, EntryList& batch) { findings[slot] = checkBatch(batch); };
    steps.deliver = [&](std::size_t slot, EntryList& batch) {
        result.entries += batch.size();
        for (const EntryFindings& entry : findings[slot]) {
            result.findings += entry.findings.size();
            found(entry);
        }
        findings[slot].clear();
        return true;
    };
    result.read = ReadBatches(file, format, ReadOptions{}, steps);
    return result;
}

}  // namespace seq::features
