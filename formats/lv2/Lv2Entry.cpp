// The two entry points of the LV2 binary: the plug-in and its editor.
#include "formats/lv2/Lv2Features.h"
#include "formats/lv2/Lv2Instance.h"
#include "formats/lv2/Lv2PortLayout.h"
#include "formats/lv2/Lv2Ui.h"

#include <lv2/instance-access/instance-access.h>
#include <lv2/ui/ui.h>

#include <cstring>

namespace {

using qm::lv2::featureData;
using qm::lv2::Lv2Instance;
using qm::lv2::Lv2Ui;

// The handle the host passes back is the Lv2Instance pointer that create returned.
Lv2Instance& instanceOf(LV2_Handle handle) { return *static_cast<Lv2Instance*>(handle); }
Lv2Ui& uiOf(LV2UI_Handle handle) { return *static_cast<Lv2Ui*>(handle); }

// Both callbacks ignore the flags and features the host passes and work through the store and
// retrieve functions alone.
const LV2_State_Interface stateInterface {
    [](LV2_Handle handle, LV2_State_Store_Function store, LV2_State_Handle state, uint32_t, const LV2_Feature* const*) {
        return instanceOf(handle).save(store, state);
    },
    [](LV2_Handle handle, LV2_State_Retrieve_Function retrieve, LV2_State_Handle state, uint32_t,
       const LV2_Feature* const*) { return instanceOf(handle).restore(retrieve, state); },
};

// The descriptors keep pointers into these strings' buffers; defined earlier in this file, they
// are initialised before the descriptors that read them.
const std::string pluginUri = QUENMORA_LV2_URI;
const std::string uiUri = pluginUri + qm::lv2::kUiSuffix;

// Activate and deactivate do nothing because the processor is prepared in the constructor; create
// returning nullptr tells the host instantiation failed.
const LV2_Descriptor pluginDescriptor {
    pluginUri.c_str(),
    [](const LV2_Descriptor*, double sampleRate, const char*, const LV2_Feature* const* features) -> LV2_Handle {
        return Lv2Instance::create(sampleRate, features);
    },
    [](LV2_Handle handle, uint32_t port, void* data) { instanceOf(handle).connect(port, data); },
    [](LV2_Handle) {},
    [](LV2_Handle handle, uint32_t samples) { instanceOf(handle).run(samples); },
    [](LV2_Handle) {},
    [](LV2_Handle handle) { delete static_cast<Lv2Instance*>(handle); },
    [](const char* uri) -> const void* {
        // The state interface is the only extension data the plug-in offers.
        return std::strcmp(uri, LV2_STATE__interface) == 0 ? &stateInterface : nullptr;
    },
};

// The host's UI scale factor from its options; no map, no float option, or a value outside (0, 8]
// gives 1, e.g. 1.5 is kept while 0 or 12 become 1.
float hostScaleFactor(const LV2_Feature* const* features, const LV2_URID_Map* map)
{
    constexpr float kLargestScale = 8.0f;
    if (map == nullptr)
        return 1.0f;
    const auto* scale = static_cast<const float*>(qm::lv2::optionValue(
        features, map->map(map->handle, LV2_UI__scaleFactor), map->map(map->handle, LV2_ATOM__Float), sizeof(float)));
    return scale != nullptr && *scale > 0.0f && *scale <= kLargestScale ? *scale : 1.0f;
}

LV2UI_Handle instantiateUi(const LV2UI_Descriptor*, const char*, const char*, LV2UI_Write_Function write,
                           LV2UI_Controller controller, LV2UI_Widget* widget, const LV2_Feature* const* features)
{
    // The editor works on the plug-in instance directly, so a host without instance access or a
    // parent window gets no UI.
    auto* instance = static_cast<Lv2Instance*>(const_cast<void*>(featureData(features, LV2_INSTANCE_ACCESS_URI)));
    void* parent = const_cast<void*>(featureData(features, LV2_UI__parent));
    if (instance == nullptr || parent == nullptr || widget == nullptr)
        return nullptr;
    // Makes this thread JUCE's message thread before any component exists.
    const juce::SharedResourcePointer<juce::HostDrivenEventLoop> eventLoop;
    // Resize and touch are optional, and featureData gives nullptr for either one the host lacks.
    Lv2Ui::Host host;
    host.write = write;
    host.controller = controller;
    host.parent = parent;
    host.resize = static_cast<const LV2UI_Resize*>(featureData(features, LV2_UI__resize));
    host.touch = static_cast<const LV2UI_Touch*>(featureData(features, LV2_UI__touch));
    host.scaleFactor =
        hostScaleFactor(features, static_cast<const LV2_URID_Map*>(featureData(features, LV2_URID__map)));
    // The editor stays owned here until it is known to have content, so a failed one is freed;
    // only then does the host get the handle.
    auto ui = std::make_unique<Lv2Ui>(*instance, host);
    if (!ui->hasEditor())
        return nullptr;
    *widget = ui->widget();
    return ui.release();
}

// Offered as extension data so the host can resize the editor; the host passes the UI handle, so
// the feature's own handle stays null.
const LV2UI_Resize uiResize { nullptr, [](LV2UI_Feature_Handle handle, int width, int height) {
                                 return uiOf(handle).hostResize(width, height);
                             } };
// The host calls this periodically; returning 0 tells it the UI is still open.
const LV2UI_Idle_Interface uiIdle { [](LV2UI_Handle handle) {
    uiOf(handle).idle();
    return 0;
} };

const LV2UI_Descriptor uiDescriptor {
    uiUri.c_str(),
    instantiateUi,
    [](LV2UI_Handle handle) {
        // Holding the shared event loop keeps it alive while the editor's components are
        // destroyed, even when this is the last UI.
        const juce::SharedResourcePointer<juce::HostDrivenEventLoop> eventLoop;
        delete static_cast<Lv2Ui*>(handle);
    },
    // Ports the host changed reach the processor through the plug-in; the
    // editor follows the processor.
    [](LV2UI_Handle, uint32_t, uint32_t, uint32_t, const void*) {},
    [](const char* uri) -> const void* {
        if (std::strcmp(uri, LV2_UI__idleInterface) == 0)
            return &uiIdle;
        if (std::strcmp(uri, LV2_UI__resize) == 0)
            return &uiResize;
        return nullptr;
    },
};

} // namespace

extern "C"
{

    // The binary holds one plug-in and one UI; hosts ask for increasing indices until they get
    // nullptr.
    LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor(uint32_t index)
    {
        return index == 0 ? &pluginDescriptor : nullptr;
    }

    LV2_SYMBOL_EXPORT const LV2UI_Descriptor* lv2ui_descriptor(uint32_t index)
    {
        return index == 0 ? &uiDescriptor : nullptr;
    }
}
