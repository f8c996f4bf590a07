#pragma once

// A top-level window built on a plain QWidget reads to screen readers as an unnamed pane; main
// windows and dialogs already present themselves as windows. After install(), every such window
// presents itself as a window named by its caption. Installing twice changes nothing.
namespace WindowAccessibility {
void install();
}
