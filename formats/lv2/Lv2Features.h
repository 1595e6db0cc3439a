// Looking up what an LV2 host passes at instantiation: its features and,
// among them, its options.
#pragma once

#include <lv2/core/lv2.h>
#include <lv2/options/options.h>

#include <cstring>

namespace qm::lv2 {

// The data of the feature with this URI, or nullptr when the host lacks it.
inline const void* featureData(const LV2_Feature* const* features, const char* uri)
{
    for (auto f = features; f != nullptr && *f != nullptr; ++f)
        if (std::strcmp((*f)->URI, uri) == 0)
            return (*f)->data;
    return nullptr;
}

// The value of an option of the given key, type and size, or nullptr.
inline const void* optionValue(const LV2_Feature* const* features, LV2_URID key, LV2_URID type, uint32_t size)
{
    const auto* options = static_cast<const LV2_Options_Option*>(featureData(features, LV2_OPTIONS__options));
    for (auto o = options; o != nullptr && (o->key != 0 || o->value != nullptr); ++o)
        if (o->key == key && o->type == type && o->size == size && o->value != nullptr)
            return o->value;
    return nullptr;
}

} // namespace qm::lv2
