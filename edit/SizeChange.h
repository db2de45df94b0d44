#pragma once
// Around an edit that changes the image's size (Crop, Resize, Rotate, and Undo or Redo of
// one): the view put back to 100 % before it, and the Tag and the control following the new
// size after it.
class FrmMain;

// The control hidden, so that no in-between size is ever shown, the zoom at 100 % and the
// control at the natural size its Tag holds; removeSelection (Resize) also removes the
// selection, after the zoom and before the display scale.
void ResetViewForNewSize(FrmMain &f, bool removeSelection = false);
// The Tag rewritten from the image's size, the control sized from it at the current zoom,
// and refreshed.
void FollowNewSize(FrmMain &f);
