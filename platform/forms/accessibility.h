#pragma once
// What screen readers are told about the window's controls beyond what the
// toolkit says itself: the images say what they show, and the options of the
// menu are check items.

void InstallAccessibility();
