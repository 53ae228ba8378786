#pragma once

#include "platform/kernel/Callback.h"

#include <cstdint>
#include <span>
#include <string_view>

// The disc drive. A disc is a host folder holding PSP_GAME/... or an ISO 9660
// image file; UmdMountDisc puts it in the drive. Once the drive is activated
// the disc's files are "disc0:" (and "umd0:") paths of the file calls, and
// "umd1:" is the whole disc as raw 2048-byte sectors: an image's own sectors,
// or for a folder a disc laid out from its sorted paths, each file from a
// sector boundary starting at sector 32. IoGetStat reports a disc file's start
// sector in privateWords[0]; reading "umd1:" from there gives the file's bytes.
//
// While the disc is out (or the drive not activated), every disc open, read,
// seek and status query fails with kUmdErrorNotReady, a code the game retries
// once the drive reports ready. Handles stay valid across an eject and insert.
namespace plat {

// Drive state bits (UmdGetDriveStat, the waits and the callback's argument).
constexpr uint32_t kUmdNotPresent = 0x01;
constexpr uint32_t kUmdPresent = 0x02;
constexpr uint32_t kUmdChanged = 0x04;
constexpr uint32_t kUmdInitialising = 0x08;
constexpr uint32_t kUmdInitialised = 0x10;
constexpr uint32_t kUmdReady = 0x20;

// Disc calls while the drive is not ready (the file calls' "no medium" code).
constexpr int32_t kUmdErrorNotReady = static_cast<int32_t>(0x80010013u);
// UmdActivate without a disc in the drive.
constexpr int32_t kUmdErrorNoDisc = static_cast<int32_t>(0x80210003u);
// Bad arguments to a drive call.
constexpr int32_t kUmdErrorInvalid = static_cast<int32_t>(0x80010016u);

// Puts the disc at hostPath (folder or image) into the drive, replacing any
// disc there, and attaches the disc to the file calls. The drive is not yet
// activated. False (drive unchanged) when the path is neither, or when the
// disc has no PSP_GAME/USRDIR folder. libcdio's warnings about an image go
// to stderr as "umd: <image>: ...".
bool UmdMountDisc(std::string_view hostPath);
// Hands the file calls' disc paths, installed-data opens and this module's
// handles to this module (UmdMountDisc does it too). Idempotent.
void UmdAttachToFileCalls();
// Empties the drive and forgets the disc, the activation and the callback;
// closes every disc handle. Tests call it to start clean.
void UmdReset();

// 1 when a disc is in the drive, else 0.
int32_t UmdCheckMedium();
// Mounts the disc as alias ("disc0:"); mode must be 1. 0 (also when already
// active), kUmdErrorNoDisc, or kUmdErrorInvalid.
int32_t UmdActivate(int32_t mode, const char* alias);
int32_t UmdDeactivate(int32_t mode, const char* alias);
// Current state bits: no disc 0x01 (| 0x04 after an eject); a disc not yet
// activated 0x02; activated 0x02 | 0x10 | 0x20.
int32_t UmdGetDriveStat();

// Wait until the state has any of the given bits: 0, or kErrorTimeout after
// timeoutMicros (0: no time-out). The CB variant runs the calling thread's
// callbacks while it waits (so the drive callback can see the change).
int32_t UmdWaitDriveStat(uint32_t bits);
int32_t UmdWaitDriveStatWithTimer(uint32_t bits, uint32_t timeoutMicros);
int32_t UmdWaitDriveStatCB(uint32_t bits, uint32_t timeoutMicros);

// One drive callback at a time: it is notified with the new state bits at
// every change. Register replaces the previous one. 0, or kUmdErrorInvalid
// (unregistering a callback that is not the registered one).
int32_t UmdRegisterUmdCallBack(CallbackId callback);
int32_t UmdUnRegisterUmdCallBack(CallbackId callback);

// Takes the disc out (notice: not present) / puts the last disc back (notices:
// present and initialising, then, when activated, initialised and ready).
// Each does nothing when the drive is already in that state.
void UmdEject();
void UmdInsert();
// Takes the disc out and puts it back by itself once millis of system time
// have passed (a waiting game runs no frames, so a script cannot put it back).
void UmdEjectFor(uint32_t millis);
bool UmdIsDiscIn();
// True once a disc was mounted (in the drive or taken out).
bool UmdHasDisc();

// Host script verbs "eject [millis]" (with a duration: UmdEjectFor) and
// "insert". True when the verb is one of them; bad arguments change nothing
// and are reported on stderr.
bool UmdHandleScriptEvent(std::string_view verb, std::span<const std::string_view> args);

}  // namespace plat
