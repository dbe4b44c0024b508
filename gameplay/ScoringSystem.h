#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/reflect/TypeBuilderFwd.h"

/// The cargo-value display: "Cargo Value: " and the level score. It refreshes its label, and saves,
/// in the frame after a coin pickup or a lost package raises its flag; other changes of the level score
/// show with the next such event.
class ScoringSystem : public gh::Component
{
public:
    static constexpr const char* kCaption = "Cargo Value: ";

    static void describe(gh::TypeBuilder<ScoringSystem>& t);
    void start() override;
    void update() override;

    gh::Handle<gh::SceneObject> levelScoreText; ///< the object carrying the cargo-value label

    /// The score of the current level (cargo value in the open world, points in the slalom); may be negative.
    static inline int levelScore = 0;

private:
    void showScore();
    /// When `flag` is up: refresh the label, save, and lower the flag.
    void refreshOn(bool& flag);
};
