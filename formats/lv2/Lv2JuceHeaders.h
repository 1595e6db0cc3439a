// JUCE for the LV2 glue, with the X11 declarations its message thread needs.
// Every file of the glue includes this first.
#pragma once

#ifndef JUCE_GUI_BASICS_INCLUDE_XHEADERS
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#endif

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <juce_audio_plugin_client/utility/juce_CreatePluginFilter.h>
#include <juce_audio_plugin_client/utility/juce_LinuxMessageThread.h>

// X11 names that clash with ordinary words.
#undef None
#undef Status
#undef Bool
#undef Always
#undef Success
