/*
 * Saving comes after the wait, so that what a running update still changes reaches the file.
 */
#include "library/library_service.h"

#include "common/core/user_notice.h"
#include "library/library_store.h"
#include "library/library_update.h"

void library_service::on_init() {
    store_.load();
}

void library_service::on_quit() {
    wait_for_library_update(nullptr);
    if (!store_.save())
        tell_user(nullptr, L"라이브러리를 저장하지 못했습니다");
}
