#include "common/ui/unsaved_edits.h"

#include "common/core/product.h"
#include "common/core/text.h"

bool may_let_go_of_edits(HWND owner, const wchar_t* what, const std::function<bool()>& save) {
    const std::wstring question = format_wide(L"%s에 저장하지 않은 편집이 있습니다. 저장하시겠습니까?\n\n"
                                              L"예: 저장합니다\n아니요: 편집을 버립니다\n취소: 편집을 계속합니다",
                                              what);
    switch (MessageBoxW(owner, question.c_str(), product_name, MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDYES:
        return save();
    case IDNO:
        return true;
    default:
        return false;
    }
}
