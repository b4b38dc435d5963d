#pragma once
// Conditional compilation of one source file as far as the file itself decides it. Its readers
// (the code of the events-code lines, SourceScanner.h; the check's reading of a generated program)
// hand each directive over in order and ask under what the code after it stands:
//   Read     the compiler certainly reads it;
//   Skipped  the compiler certainly passes over it (a branch of "#if 0", "#else" of "#if 1", a
//            branch of "#ifdef X" after "#undef X" ...);
//   Unsure   it depends on what the file cannot tell: a macro it does not define, which the
//            user's compiler, its command line or a header may define.
// C: "#if", "#ifdef", "#ifndef", "#elif", "#else", "#endif", "#define" and "#undef", the lines a
// splice continues joined. An "#if" is computed as the compiler computes it: in intmax_t and
// uintmax_t with the usual arithmetic conversions ("-1 < 0u" is false), integer and character
// constants, every operator of a constant expression, "defined", and the object-like macros the
// file defines replaced by their text; a name the file does not define may be defined elsewhere,
// so a value that depends on it is unsure, as is one that depends on the compiler (a character
// above 127, a signed overflow) or that the compiler refuses. The expression is read with stacks of
// its own, so no depth of nesting exhausts the program's. The include-guard idiom ("#ifndef X" at
// once followed by "#define X") reads as taken. Pascal
// ("{$IFDEF X}" ...) and Basic ("#IFDEF X" ...): IFDEF, IFNDEF, ELSE, ENDIF, DEFINE and UNDEF of the
// symbols the file defines; IF, ELSEIF and every other condition are unsure.
#include <QByteArray>
#include <QByteArrayView>
#include <QHash>

#include <vector>

namespace pw {

enum class CodeState : quint8 { Read, Unsure, Skipped };

class Conditionals {
public:
    explicit Conditionals(int language) : m_language(language) {}

    enum class Kind : quint8 { Other, If, Else, Endif, Define, Undef };
    // A directive of the file, in order: its text after the mark ("#" in C and Basic, "{$" in
    // Pascal, without the closing "}"), comments out and continued lines joined. Returns its kind
    // (Else stands for "#elif" too).
    Kind Directive(QByteArrayView text);
    // What the code from here on stands under.
    CodeState State() const { return m_groups.empty() ? CodeState::Read : m_groups.back().State; }
    // Code stands here (an include guard's "#ifndef" followed by anything else is an ordinary one).
    void Code()
    {
        if (!m_guard.isEmpty())
            m_guard.clear();
    }
    // Whether any code of the file so far stood under a condition this reader cannot decide.
    bool MetUnsure() const { return m_metUnsure; }

    // The value of a C constant expression ("#if" line), when the file decides it.
    enum class Value : quint8 { False, True, Unknown };
    Value Evaluate(QByteArrayView expression) const;

private:
    enum class Taken : quint8 { No, Maybe, Yes }; // whether an earlier branch of the group is taken
    struct Group {
        CodeState Outer; // what the group itself stands under
        Taken Before;
        CodeState State; // of the branch read now
    };
    void Open(Value condition);
    void Branch(Value condition);
    void SetBranch(Group& group, CodeState branch);
    QByteArray Key(QByteArrayView name) const;
    // Whether the macro (symbol) is defined: True, False or Unknown.
    Value Defined(QByteArrayView name) const;

    int m_language;
    std::vector<Group> m_groups;
    struct Macro {
        bool Defined = false;
        bool FunctionLike = false;
        QByteArray Body;
    };
    QHash<QByteArray, Macro> m_macros; // the macros the file decides; any other is unknown
    QByteArray m_guard;                // the name of an "#ifndef" that may be an include guard
    bool m_metUnsure = false;
};

} // namespace pw
