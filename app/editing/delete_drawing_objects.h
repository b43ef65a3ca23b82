#pragma once
// Deleting the selected drawing objects (the Delete command's part for the
// drawing layer). Kept on its own: the rest of the drawing layer's selection
// lives with its tools.

namespace relaywright {

// Hides the snap grid, removes the group container and every selected object
// (with its texts), empties the properties pane, sets the cross-hair pointer
// on both windows, marks the diagram modified and runs the find search again.
void DeleteSelectedDrawingObjects();

} // namespace relaywright
