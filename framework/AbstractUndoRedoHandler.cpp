/*
 * The list holds the done actions up to currentIndex and the undone ones after it, with -1 meaning
 * nothing is left to undo. Undo and redo move this cursor first and then hand a copy of the action
 * to the subclass callback. Recording a new action ends the chance to redo.
 */
#include "framework/AbstractUndoRedoHandler.h"

namespace Vantor
{
AbstractUndoRedoHandler::~AbstractUndoRedoHandler() = default;

void AbstractUndoRedoHandler::addAction (const Action& action)
{
    // With five actions and the cursor at 2, entries 4 and 3 go and the new action becomes index
    // 3.
    while (history.size() - 1 > currentIndex)
        history.removeAt (history.size() - 1);
    history.append (action);
    currentIndex = history.size() - 1;
}

bool AbstractUndoRedoHandler::canUndo()
{
    return currentIndex >= 0;
}

bool AbstractUndoRedoHandler::canRedo()
{
    return history.size() > 0 && currentIndex < history.size() - 1;
}

bool AbstractUndoRedoHandler::undo()
{
    Action action;
    if (!stepBack (action))
        return false;
    undoAction (action);
    return true;
}

bool AbstractUndoRedoHandler::redo()
{
    Action action;
    if (!stepForward (action))
        return false;
    redoAction (action);
    return true;
}

bool AbstractUndoRedoHandler::stepBack (Action& action)
{
    if (!canUndo())
        return false;
    action = history.get (currentIndex);
    --currentIndex;
    return true;
}

bool AbstractUndoRedoHandler::stepForward (Action& action)
{
    if (!canRedo())
        return false;
    // The cursor rests on the last done action, so the one to redo is the next.
    ++currentIndex;
    action = history.get (currentIndex);
    return true;
}

void AbstractUndoRedoHandler::clearHistory()
{
    history.clear();
    currentIndex = -1;
}

const AbstractUndoRedoHandler::Action& AbstractUndoRedoHandler::getAction (int index) const
{
    return history.get (index);
}
} // namespace Vantor
