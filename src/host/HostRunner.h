#pragma once

#include "host/HostOptions.h"
#include "platform/host/HostScript.h"

#include <cstdint>
#include <string>

// Starts the platform layer with the host's settings: maps the disc and the
// memory stick, chooses the display and the clock, sets the parent module's
// keys, loads the script and registers the frame hook that feeds it and ends
// the run after the frame limit. False, with error set, when a setting cannot
// be applied; nothing of the game has run then.
bool HostStart(const HostOptions& options, std::string& error);

// Hands one script event to the platform module that owns its verb. False
// (and a message naming the line on stderr) for a verb no module knows.
bool HostDispatchScriptEvent(const plat::HostScriptEvent& event);

// The frame hook: runs at the end of every frame with the count of frames
// done so far. Feeds the script events of the next frame, writes the
// screenshots due, and after the frame limit prints "lumitara: N frames" and
// ends the process with exit code 0.
void HostOnFrame(uint64_t framesDone, void* user);

// With skipUnseen: the picture after frame F is looked at too, so frames
// F - 2 to F are drawn; for a frame hook that learns only while the game runs
// which frame it will read the display after. Asked by the end of frame F - 3,
// the picture is whole.
void HostLookAt(uint64_t frame);
