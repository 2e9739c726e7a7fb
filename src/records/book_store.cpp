#include "records/book_store.h"

#include <algorithm>

namespace xq {

std::string LoadBookRecord(i32 id) {
    const bool title = id > BookTitleBase;
    const i32 recordId = title ? id - BookTitleBase : id;
    const auto records = StoredBookRecords();
    const auto it =
        std::lower_bound(records.begin(), records.end(), recordId,
                         [](const StoredBookRecord& r, i32 wanted) { return r.Id < wanted; });
    if (it == records.end() || it->Id != recordId) return {};
    const std::string_view text = title ? it->Title : it->Record;
    return std::string(text.substr(0, BookRecordLimit));
}

} // namespace xq
