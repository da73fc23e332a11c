#include "framework/juce_ext/AudioApplication.h"

namespace Vantor::juce_ext
{
using Handler = AudioApplication::UndoRedoHandler;

Handler::UndoRedoHandler (AudioApplication& app) : application (app) {}

Handler::~UndoRedoHandler()
{
    pendingGestures.clear();
}

void Handler::addAction (const Action& action)
{
    std::lock_guard<std::recursive_mutex> guard (lock);
    AbstractUndoRedoHandler::addAction (action);
}

bool Handler::canUndo()
{
    std::lock_guard<std::recursive_mutex> guard (lock);
    return AbstractUndoRedoHandler::canUndo();
}

bool Handler::canRedo()
{
    std::lock_guard<std::recursive_mutex> guard (lock);
    return AbstractUndoRedoHandler::canRedo();
}

// The action runs after the lock is released: setting a host parameter takes JUCE's listener lock of
// that parameter, which a host thread holds while its gesture reaches gestureStarted/gestureEnded.
bool Handler::undo()
{
    Action action;
    {
        std::lock_guard<std::recursive_mutex> guard (lock);
        if (!stepBack (action))
            return false;
    }
    undoAction (action);
    return true;
}

bool Handler::redo()
{
    Action action;
    {
        std::lock_guard<std::recursive_mutex> guard (lock);
        if (!stepForward (action))
            return false;
    }
    redoAction (action);
    return true;
}

void Handler::clearHistory()
{
    std::lock_guard<std::recursive_mutex> guard (lock);
    AbstractUndoRedoHandler::clearHistory();
}

void Handler::undoAction (const Action& action)
{
    apply (action, action.getOldValue());
}

void Handler::redoAction (const Action& action)
{
    apply (action, action.getNewValue());
}

void Handler::apply (const Action& action, const Variant& value)
{
    const Variant& kind = action.getKind();
    if (kind.isString() && kind.getString() == String ("Parameter"))
    {
        const int index = action.getKey().isNumber() ? action.getKey().getInt() : -1;
        const auto& parameters = application.getParameters();
        if (index >= 0 && index < parameters.size())
            parameters.getUnchecked (index)->setValueNotifyingHost (
                (float)(value.isInt() ? value.getInt() : value.getDouble()));
    }
    if (kind.isString() && kind.getString() == String ("Metadata") && action.getKey().isString())
        application.setProgramMetadata (action.getKey().getString(), value);
}

void Handler::gestureStarted (int parameterIndex, float currentValue)
{
    std::lock_guard<std::recursive_mutex> guard (lock);
    pendingGestures.set (parameterIndex, Action (Variant ("Parameter"), Variant (parameterIndex),
                                                 Variant ((double)currentValue), Variant (0.0)));
}

void Handler::gestureEnded (int parameterIndex, float currentValue)
{
    std::lock_guard<std::recursive_mutex> guard (lock);
    auto* pending = pendingGestures.findEntry (parameterIndex);
    if (pending == nullptr)
        return;
    pending->value.setNewValue (Variant ((double)currentValue));
    const Action action = pending->value;
    pendingGestures.remove (parameterIndex);
    AbstractUndoRedoHandler::addAction (action);
}

int Handler::getNumPendingGestures()
{
    std::lock_guard<std::recursive_mutex> guard (lock);
    return pendingGestures.size();
}
} // namespace Vantor::juce_ext
