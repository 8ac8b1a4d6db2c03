/*
 * Turns an arrow press into the step to take, mapping the 1-based card number on screen to the
 * 0-based index of the card to show, given how many cards the archive holds.
 */
#include "core/store/CardEditorModel.h"

ArrowStep StepOf(Arrow arrow, int count, int shown)
{
    ArrowStep step;
    // Back from the first card goes nowhere, whatever the archive holds.
    if (arrow == Arrow::Previous && shown == 1)
        return step;
    if (count == 0) {
        step.emptyArchive = true;
        step.clearPosition = arrow == Arrow::Next;
        return step;
    }
    switch (arrow) {
    case Arrow::First: step.showIndex = 0; break;
    case Arrow::Last: step.showIndex = count - 1; break;
    case Arrow::Next:
        if (shown == 0) {
            step.zeroPosition = true;
            step.showIndex = 0;
        } else if (shown < count) {
            step.showIndex = shown;
        }
        break;
    // Card 3 shown gives index 1, which is card 2; a new card (0) goes to index 0.
    case Arrow::Previous: step.showIndex = shown == 0 ? 0 : shown - 2; break;
    }
    return step;
}
