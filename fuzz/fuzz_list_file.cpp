// The destination list file: a load of fuzzed bytes, a save and a second
// load must give the same list.

#include <cstdint>
#include <cstdlib>

#include "destination_list.h"
#include "fuzz_support.h"

using namespace kuravel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = fuzz::workFile("list.DAT");
    fuzz::writeBytes(path, data, size);

    DestinationList first;
    DestinationListFile file(path);
    file.load(first);
    if (first.DestCount() != static_cast<int>(size / kRecordSize))
        std::abort();
    file.save(first);

    DestinationList second;
    DestinationListFile(path).load(second);
    if (second.DestCount() != first.DestCount())
        std::abort();
    for (int row = 1; row <= first.DestCount(); ++row) {
        for (int col = 0; col < kDestColumns; ++col) {
            if (first.Cell(col, row) != second.Cell(col, row))
                std::abort();
        }
    }
    return 0;
}
