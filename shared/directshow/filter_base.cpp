#include "shared/directshow/filter_base.h"

#include "common/core/text.h"
#include "shared/directshow/enumerator.h"
#include "shared/directshow/pin_base.h"

#include <vfwmsgs.h>

namespace {

IPin* another_reference(const com_ptr<IPin>& pin) {
    return com_ptr(pin).detach();
}

} // namespace

STDMETHODIMP filter_base::QueryInterface(REFIID id, void** object) {
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (id != IID_IUnknown && id != IID_IPersist && id != IID_IMediaFilter && id != IID_IBaseFilter)
        return E_NOINTERFACE;
    return share_into(reinterpret_cast<IBaseFilter**>(object), this);
}

STDMETHODIMP_(ULONG) filter_base::Release() {
    const ULONG left = --references_;
    if (left == 0)
        delete this;
    return left;
}

STDMETHODIMP filter_base::GetClassID(CLSID* id) {
    if (!id)
        return E_POINTER;
    *id = class_id_;
    return S_OK;
}

STDMETHODIMP filter_base::Stop() {
    auto_sync locked(lock);
    if (state_.exchange(State_Stopped) != State_Stopped)
        on_stop();
    return S_OK;
}

HRESULT filter_base::activate(FILTER_STATE state) {
    auto_sync locked(lock);
    const HRESULT result = is_stopped() ? on_start() : S_OK;
    if (SUCCEEDED(result))
        state_ = state;
    return result;
}

STDMETHODIMP filter_base::GetState(DWORD, FILTER_STATE* state) {
    if (!state)
        return E_POINTER;
    *state = state_;
    return S_OK;
}

STDMETHODIMP filter_base::SetSyncSource(IReferenceClock* clock) {
    auto_sync locked(lock);
    clock_ = com_ptr<IReferenceClock>::share(clock);
    return S_OK;
}

STDMETHODIMP filter_base::GetSyncSource(IReferenceClock** clock) {
    auto_sync locked(lock);
    return share_into(clock, clock_.get());
}

STDMETHODIMP filter_base::EnumPins(IEnumPins** pins) {
    std::vector<com_ptr<IPin>> shared;
    for (pin_base* pin : pins_)
        shared.push_back(com_ptr<IPin>::share(pin));
    return enumerator<IEnumPins, com_ptr<IPin>, another_reference>::create(std::move(shared), pins);
}

STDMETHODIMP filter_base::FindPin(LPCWSTR id, IPin** pin) {
    for (pin_base* candidate : pins_)
        if (candidate->name() == or_empty(id))
            return share_into(pin, candidate);
    share_into(pin, nullptr);
    return VFW_E_NOT_FOUND;
}

STDMETHODIMP filter_base::QueryFilterInfo(FILTER_INFO* info) {
    if (!info)
        return E_POINTER;
    auto_sync locked(lock);
    lstrcpynW(info->achName, name_.c_str(), std::size(info->achName));
    return share_into(&info->pGraph, graph_);
}

STDMETHODIMP filter_base::JoinFilterGraph(IFilterGraph* graph, LPCWSTR name) {
    auto_sync locked(lock);
    graph_ = graph;
    name_ = or_empty(name);
    return S_OK;
}
