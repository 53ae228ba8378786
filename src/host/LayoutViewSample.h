#pragma once

class CLayoutDialog;

// What --view-layout gives the multiplayer and download widgets, whose
// screens fill them only in shared play or from a download list, neither of
// which this host has: a sample party and a sample download list for them to
// show, and the calls those screens make on their widgets every frame.

// --view-party: the shared-play state holds a party of four (the host
// Mika in slot 0, the local player Tama in slot 1 and ready, Sora ready,
// Kai not), seven found rooms and a trade of three items against two with
// the host as the partner, ready.
void FillViewParty();
// --view-downloads: the download list holds two categories, seven quests
// (the first received) and two cats. False when the heap has no room.
bool FillViewDownloads();
// Once the layout is open: the download list gets the description, page
// element and key help its screen gives it.
void OpenViewWidgets(CLayoutDialog* layout);
// Once a frame on the opened layout: the widgets among its items get their
// screen's frame step (the party plates refreshed by slot, the trade
// refreshed with the layout's key help, the download list's step and
// thumbnail, the gallery's thumbnail step). False when that step takes the
// frame's pad.
bool DriveViewWidgets(CLayoutDialog* layout);
