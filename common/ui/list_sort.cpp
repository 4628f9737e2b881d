#include "common/ui/list_sort.h"

#include <cstdlib>

#include "common/core/text.h"
#include "common/ui/list_ctrl.h"

namespace {

template <class Number>
int order_of(std::optional<Number> a, std::optional<Number> b) {
    return (a.value_or(0) > b.value_or(0)) - (a.value_or(0) < b.value_or(0));
}

} // namespace

list_sort::list_sort(list_ctrl* list, int column) : list_(list), entries_(list->get_item_count()) {
    for (int item = 0; sort_entry & entry : entries_) {
        entry = {list->get_item_data(item), list->get_item_text(item, column)};
        list->set_item_data(item++, reinterpret_cast<LPARAM>(&entry));
    }
}

list_sort::~list_sort() {
    for (int item = 0; item < std::ssize(entries_); ++item)
        list_->set_item_data(item, reinterpret_cast<const sort_entry*>(list_->get_item_data(item))->data);
}

void list_sort::sort(bool ascending, sort_data_type type) {
    SendMessageW(list_->hwnd, LVM_SORTITEMS, ascending ? +type : -type, reinterpret_cast<LPARAM>(compare));
}

int CALLBACK list_sort::compare(LPARAM a, LPARAM b, LPARAM how) {
    const std::wstring& first = reinterpret_cast<const sort_entry*>(how >= 0 ? a : b)->text;
    const std::wstring& second = reinterpret_cast<const sort_entry*>(how >= 0 ? b : a)->text;
    switch (std::abs(how)) {
    case sort_integer:
        return order_of(parse_int(first), parse_int(second));
    case sort_text:
        return compare_ignoring_case(first, second);
    case sort_float:
        return order_of(parse_double(first), parse_double(second));
    default:
        return 0;
    }
}
