/*
 * One DirectShow filter class serves the filter ids of the header and picks its behaviour at run
 * time by comparing the id it was made with. DllGetClassObject wraps the requested id in a class
 * factory, which makes either the property page or a filter. When the input pin connects, it
 * records the PCM format, and the output pin's type is derived from that. Starting commits the
 * output allocator; after that each sample is altered and delivered downstream inside the Receive
 * call. The property page changes the divisor directly in the filter object, and Load and Save
 * carry that same value.
 */
#include "tests/plugins/dsp/test_dshow_filters.h"
#include "common/ui/com_object.h"
#include "common/ui/form.h"
#include "shared/directshow/input_pin.h"
#include "shared/directshow/output_pin.h"

#include <ocidl.h>

namespace {

class test_filter final : public filter_base, public ISpecifyPropertyPages, public IPersistStream {
public:
    explicit test_filter(const CLSID& id) : filter_base(id), id_(id) {}

    STDMETHODIMP QueryInterface(REFIID id, void** object) override {
        // Only the gain filter admits to having a page and a stored state; for the other ids the
        // question goes on to filter_base.
        if (id_ == gain_filter_id && id == IID_ISpecifyPropertyPages)
            return share_into(reinterpret_cast<ISpecifyPropertyPages**>(object), this);
        if (id_ == gain_filter_id && id == IID_IPersistStream)
            return share_into(reinterpret_cast<IPersistStream**>(object), this);
        return filter_base::QueryInterface(id, object);
    }
    STDMETHODIMP_(ULONG) AddRef() override { return filter_base::AddRef(); }
    STDMETHODIMP_(ULONG) Release() override { return filter_base::Release(); }
    STDMETHODIMP GetClassID(CLSID* id) override { return filter_base::GetClassID(id); }

    STDMETHODIMP GetPages(CAUUID* pages) override {
        *pages = {1, new (CoTaskMemAlloc(sizeof(GUID))) GUID(gain_page_id)};
        return S_OK;
    }
    // S_OK means changed since the last save, so a host that asks first will save every time.
    STDMETHODIMP IsDirty() override { return S_OK; }
    STDMETHODIMP Load(IStream* from) override { return from->Read(&divisor, sizeof divisor, nullptr); }
    STDMETHODIMP Save(IStream* to, BOOL) override { return to->Write(&divisor, sizeof divisor, nullptr); }
    STDMETHODIMP GetSizeMax(ULARGE_INTEGER*) override { return E_NOTIMPL; }

    int divisor = 2;

private:
    struct in_pin final : input_pin {
        explicit in_pin(test_filter& owner) : input_pin(owner, L"in"), owner(owner) {}
        bool accepts(const AM_MEDIA_TYPE& type) override { return pcm_format_of(type).has_value(); }
        // The optional is dereferenced without a test, so this relies on accepts having approved
        // the same type before.
        void on_connected(const AM_MEDIA_TYPE& type) override { owner.format_ = *pcm_format_of(type); }
        STDMETHODIMP Receive(IMediaSample* sample) override { return owner.transform(*sample); }
        test_filter& owner;
    };

    struct out_pin final : output_pin {
        explicit out_pin(test_filter& owner) : output_pin(owner, L"out"), owner(owner) {}
        // An empty optional never equals a format, so a type that is not PCM is refused by the
        // same comparison.
        bool accepts(const AM_MEDIA_TYPE& type) override { return pcm_format_of(type) == owner.output_format(); }
        std::vector<media_type> offered_types() override {
            return {media_type(plain_wave_format(owner.output_format()))};
        }
        int buffer_bytes() override { return 4096 * owner.format_.frame_size(); }
        test_filter& owner;
    };

    // Works from the input format at each call. Stereo input at 44100 Hz is declared as 88200 Hz
    // by the doubling filter and as 8-bit by the narrowing one; transform leaves the samples of
    // both as they are.
    audio_format output_format() const {
        return audio_format(format_.channels, format_.samplerate * (id_ == doubling_filter_id ? 2 : 1),
                            id_ == narrowing_filter_id ? 8 : 16);
    }

    HRESULT on_start() override {
        // Drops the block that a previous run left behind, so the lagging filter starts again with
        // nothing held.
        held_.clear();
        return out_.link().allocator->Commit();
    }
    void on_stop() override { out_.link().allocator->Decommit(); }

    HRESULT transform(IMediaSample& sample) {
        if (id_ == failing_filter_id)
            return E_FAIL;
        if (id_ == hanging_filter_id)
            Sleep(INFINITE);
        int16_t* first = nullptr;
        sample.GetPointer(reinterpret_cast<BYTE**>(&first));
        std::vector<int16_t> block(first, first + sample.GetActualDataLength() / 2);
        for (int16_t& value : block)
            value = id_ == gain_filter_id ? value / divisor : id_ == offset_filter_id ? value + 1024 : value;
        // The first block is swapped against an empty one, so nothing is delivered and S_OK is
        // returned; the second call sends the first block. The last block of a run stays here
        // until on_start clears it.
        if (id_ == lagging_filter_id)
            block.swap(held_);
        return block.empty() ? S_OK : out_.link().deliver(std::as_bytes(std::span(block)), 0, 0);
    }

    const CLSID id_;
    audio_format format_;
    std::vector<int16_t> held_;
    in_pin in_{*this};
    out_pin out_{*this};
};

class gain_page final : public com_object<IPropertyPage> {
public:
    STDMETHODIMP SetPageSite(IPropertyPageSite*) override { return S_OK; }
    STDMETHODIMP Activate(HWND parent, const RECT*, BOOL) override {
        window_.reset(CreateDialogW(this_library(), MAKEINTRESOURCEW(1), parent, nullptr));
        return S_OK;
    }
    STDMETHODIMP Deactivate() override { return S_OK; }
    // The caller frees the title with CoTaskMemFree. The size is in bytes: four characters and the
    // terminator make 10.
    STDMETHODIMP GetPageInfo(PROPPAGEINFO* info) override {
        *info = {sizeof *info, static_cast<wchar_t*>(CoTaskMemAlloc(sizeof L"Gain")), {280, 100}};
        lstrcpyW(info->pszTitle, L"Gain");
        return S_OK;
    }
    STDMETHODIMP SetObjects(ULONG count, IUnknown** objects) override {
        // The casts reverse the factory's conversion through IBaseFilter, so the object must be a
        // test_filter. Passing it in is enough to change the divisor, without Apply; a call with
        // no objects leaves it alone.
        if (count > 0)
            static_cast<test_filter*>(static_cast<IBaseFilter*>(objects[0]))->divisor = 4;
        return S_OK;
    }
    STDMETHODIMP Show(UINT how) override { return ShowWindow(window_.get(), how), S_OK; }
    STDMETHODIMP Move(const RECT*) override { return S_OK; }
    STDMETHODIMP IsPageDirty() override { return S_FALSE; }
    STDMETHODIMP Apply() override { return S_OK; }
    STDMETHODIMP Help(LPCOLESTR) override { return E_NOTIMPL; }
    STDMETHODIMP TranslateAccelerator(MSG*) override { return E_NOTIMPL; }

private:
    unique_window window_;
};

class factory final : public com_object<IClassFactory> {
public:
    explicit factory(const CLSID& id) : id_(id) {}

    STDMETHODIMP CreateInstance(IUnknown*, REFIID wanted, void** object) override {
        // A filter has several IUnknown bases, so the cast names the one to use. Any id but the
        // page's makes a filter.
        const com_ptr<IUnknown> made(id_ == gain_page_id ? static_cast<IUnknown*>(new gain_page)
                                                         : static_cast<IBaseFilter*>(new test_filter(id_)));
        return made->QueryInterface(wanted, object);
    }
    STDMETHODIMP LockServer(BOOL) override { return S_OK; }

private:
    CLSID id_;
};

} // namespace

extern "C" __declspec(dllexport) HRESULT WINAPI DllGetClassObject(REFCLSID id, REFIID wanted, void** object) {
    return com_ptr(new factory(id))->QueryInterface(wanted, object);
}
