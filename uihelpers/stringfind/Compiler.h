// The pattern compiler of CStringFind: a recursive-descent parser that runs twice over the
// pattern, first counting the program's bytes through CStringFind::regc and regnode, then
// emitting them into a buffer of exactly that size and linking the nodes.
#pragma once

#include "pdmfc/StringFind.h"

namespace stringfind {

class Compiler {
public:
    explicit Compiler(CStringFind& find) : m_find(find) {}

    // The program for `pattern` (GBK, null-terminated), with one reference for the caller;
    // null when the pattern is refused. Sets the object's group count.
    StringFindProgram* Build(const char* pattern);

private:
    // Parses the whole pattern once, counting or emitting as the object's emit flag says.
    // False when the pattern is refused.
    bool Pass(const char* pattern);

    // Each parsing step returns the node it began with (null while counting); failures set
    // m_bFailed and return null.
    char* Alternation(bool group, int& flags);
    char* Branch(int& flags);
    char* Piece(int& flags);
    char* Atom(int& flags);
    char* Bracket();
    char* Exactly();
    char* Fail();

    // Moves the node that `regnode` just added at the end to `operand`, in front of it.
    void Insert(char op, char* operand);
    // Links the last node of the chain from `p` to `target`.
    void Tail(char* p, const char* target);
    // Tail on the operand of `p` when `p` is a BRANCH.
    void OperandTail(char* p, const char* target);
    // The node after `p` (null at the end of its chain, and always while counting).
    char* Next(char* p);
    bool TooBig() const;

    CStringFind& m_find;
    const unsigned char* m_parse = nullptr;
    const unsigned char* m_end = nullptr;
    int m_nGroups = 0;
    bool m_bFailed = false;
};

}  // namespace stringfind
