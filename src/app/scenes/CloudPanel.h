#pragma once
// The menu's cloud progress panel: its three pages over the main screen.
#include "app/scenes/ScreenKit.h"

class CloudProgressNodeScript;
class StartCanvasController;

namespace kestrix {

CloudProgressNodeScript* BuildCloudPanel(kit::Shapes& shapes, kx::RectTransform* root, StartCanvasController* menu);

}  // namespace kestrix
