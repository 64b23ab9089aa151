/*
 * Counts the tap before raising onTap, so a handler reads the new total.
 */
#include "screens/TapArea.h"

void TapArea::OnPointerDown(const kx::PointerEventData& /*data*/) {
    if (!isActiveAndEnabled()) return;
    ++taps_;
    if (onTap) onTap();
}
