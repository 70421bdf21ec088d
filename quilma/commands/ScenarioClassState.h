#pragma once
// What the scenarios lose when a class leaves the model: the objects of the
// class, and the operations and argument records of the messages sent to
// them. Noted before the scenarios forget the class, given back on undo.
// Messages elsewhere that call one of the class's methods (sent to objects
// of another class) lose that operation too, here; so do the callers of a
// single method deleted on its own.

#include <vector>

class QLMInheritableType;
class QLMMessage;
class QLMMethod;
class QLMObject;
class QLMProject;
class QLMProjectEntity;
class QLMSemanticInfo;

class ScenarioClassState
{
public:
    // Notes what forgetting the entity (when it is a class) will clear, and
    // takes the argument records of those messages into keeping, so that
    // clearing frees none of them.
    void Note(QLMProject* project, QLMProjectEntity* entity);
    // The messages that call the method lose it (and their arguments) now.
    void DetachCallers(QLMMethod* method);
    // Gives the objects their class and the messages their operation (at its
    // place in the operation's list) and their arguments back; a message
    // nothing holds any more (a page removed it at once) stays as it is.
    void Restore();

private:
    // The place in its operation's list when known, else -1.
    void NoteMessage(QLMMessage* message, int operationIndex);

    struct Message
    {
        QLMMessage* message;
        QLMMethod* operation;
        int operationIndex;
        std::vector<QLMSemanticInfo*> arguments;
    };
    QLMInheritableType* m_class = nullptr;
    std::vector<QLMObject*> m_objects;
    std::vector<Message> m_messages;
};
