#include "framework/AbstractUndoRedoHandler.h"

namespace Vantor
{
AbstractUndoRedoHandler::~AbstractUndoRedoHandler() = default;

void AbstractUndoRedoHandler::addAction (const Action& action)
{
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
    if (!canUndo())
        return false;
    const Action action = history.get (currentIndex);
    --currentIndex;
    undoAction (action);
    return true;
}

bool AbstractUndoRedoHandler::redo()
{
    if (!canRedo())
        return false;
    ++currentIndex;
    const Action action = history.get (currentIndex);
    redoAction (action);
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
