#pragma once

#include "core/common/LinkedList.h"
#include "core/common/Variant.h"

namespace Vantor
{
// A linear history of actions with a cursor; how an action is undone or redone is left to the
// subclass. The newest action is the list's last node. There is no limit on the number of actions.
// Not synchronised: the owner guards it when more than one thread records actions.
class AbstractUndoRedoHandler
{
public:
    // One recorded change: its kind, the key it changed, and the values before and after.
    class Action
    {
    public:
        Action() = default;
        Action (const Variant& kind, const Variant& key, const Variant& oldValue, const Variant& newValue)
            : kind (kind), key (key), oldValue (oldValue), newValue (newValue)
        {
        }

        void setKey (const Variant& newKey) { key = newKey; }
        void setOldValue (const Variant& value) { oldValue = value; }
        void setNewValue (const Variant& value) { newValue = value; }
        const Variant& getKind() const noexcept { return kind; }
        const Variant& getKey() const noexcept { return key; }
        const Variant& getOldValue() const noexcept { return oldValue; }
        const Variant& getNewValue() const noexcept { return newValue; }

    private:
        Variant kind;
        Variant key;
        Variant oldValue;
        Variant newValue;
    };

    AbstractUndoRedoHandler() = default;
    AbstractUndoRedoHandler (const AbstractUndoRedoHandler&) = delete;
    AbstractUndoRedoHandler& operator= (const AbstractUndoRedoHandler&) = delete;
    virtual ~AbstractUndoRedoHandler();

    // Drops the redo tail, then records a copy as the newest action.
    virtual void addAction (const Action& action);
    virtual bool canUndo();
    virtual bool canRedo();
    virtual bool undo();
    virtual bool redo();
    virtual void clearHistory();
    virtual void undoAction (const Action& action) = 0;
    virtual void redoAction (const Action& action) = 0;

    int getNumActions() const noexcept { return history.size(); }
    int getCurrentIndex() const noexcept { return currentIndex; }
    // The action at index (0 = oldest); the index must be below getNumActions.
    const Action& getAction (int index) const;

protected:
    // The cursor moves of undo and redo without the action's callback: a copy of the action to
    // undo (or redo) goes to `action`; false, with nothing changed, when there is none. A subclass
    // that guards the history with a lock runs the callback after releasing it.
    bool stepBack (Action& action);
    bool stepForward (Action& action);

private:
    LinkedList<Action> history;
    int currentIndex = -1;
};
} // namespace Vantor
