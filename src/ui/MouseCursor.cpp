#include "ui/MouseCursor.h"

// Placeholder bodies until the cursor task lands.
void StartCursorTask() {}
void SetCursorShape0() {}
void SetCursorShape1() {}
void SetCursorShape2() {}
void SetCursorShape3() {}
void SetCursorShape4() {}
void SetCursorShape5() {}
void SetCursorShape6() {}
void SetCursorShape7() {}
void HideCursor() {}
