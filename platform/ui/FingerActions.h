#pragma once

namespace gh
{

class SceneObject;

// Pointer actions on an object as a finger would do them, through the UI system's pointer path
// (automation scripts, keys pressing on-screen pedals). Each returns false when there is no UI system or
// the object cannot take the action (inactive; release without a press).

/// Presses a new pointer on the centre of the object and holds it.
bool press(SceneObject& object);
/// Lifts the pointer that press() put on the object.
bool release(SceneObject& object);
/// Presses and lifts at once: a click on a button.
bool tap(SceneObject& object);

} // namespace gh
