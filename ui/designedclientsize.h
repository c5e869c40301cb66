#pragma once

/// The designed client size, in logical pixels: the window is built at it, and the scene
/// initialiser first runs for it, before the window is shown at whatever size it gets.
inline constexpr int DesignedClientWidth = 847;
inline constexpr int DesignedClientHeight = 630;
