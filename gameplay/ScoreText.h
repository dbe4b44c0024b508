#pragma once

#include "platform/core/Handle.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Label.h"

#include <string>

/// Writes `text` into the label on the object a handle names; a missing object or label is left alone.
inline void setLabelText(const gh::Handle<gh::SceneObject>& object, const std::string& text)
{
    if (gh::SceneObject* o = object.get())
        if (auto* label = o->getComponent<gh::Label>())
            label->text = text;
}
