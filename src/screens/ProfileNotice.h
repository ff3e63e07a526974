#pragma once
// The one-time word to the player about the save folder: after the profile
// store set an unreadable save aside (naming the kept file, and saying
// whether the game went on from the backup or afresh), or when another game
// already plays from the folder and this one saves nothing. It opens as a
// popup over whatever screen is up, on a canvas of its own above the
// screen's, and is closed with its OK button or the back key.
//
// The store sets an unreadable save aside at its next save, and the notice
// of it opens on the next screen the game loads; that another game holds
// the folder is said on the screen that is up when the store finds out.

namespace Velmora::Ossward::UI {

class Popup;

namespace ProfileNotice {

inline constexpr int SortingOrder = 900;
inline constexpr const char* CanvasName = "ProfileNoticeCanvas";

// Takes the notice the store has waiting, and shows it (or one taken
// earlier) when its screen has come; the popup, or null.
Popup* ShowPending();
// From the next frame on, every frame shows a notice that is due
// (idempotent).
void Watch();
// Drops a notice taken but not shown yet (tests).
void Forget();

}  // namespace ProfileNotice
}  // namespace Velmora::Ossward::UI
