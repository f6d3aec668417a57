/*
 * Builds the node graph from the program's code. Nodes are numbered as they are found, the start
 * first, and each is read once as an end, as a waiting node with its accepted bytes and next node,
 * or as an empty node with its ordered steps and slot. The reversed lists, steps in and waiting
 * nodes into each node, are then built from the forward ones.
 */
#include "NodeGraph.h"

namespace stringfind {

namespace {

bool IsGroupMark(unsigned char op)
{
    // Opens and closes of groups 1 to 9; OPEN and CLOSE themselves are not marks.
    return (op > OPEN && op <= OPEN + 9) || (op > CLOSE && op <= CLOSE + 9);
}

// Which single-byte characters a waiting node accepts, as the one-path search tests them.
std::bitset<256> AcceptedBytes(const unsigned char* code)
{
    // Byte 0 is never accepted. EXACTLY accepts a byte only when its operand is that one byte, so
    // a two-byte literal accepts none; other kinds of waiting node accept nothing.
    std::bitset<256> accepts;
    const unsigned char* operand = OperandOf(code);
    for (unsigned byte = 1; byte < 256; ++byte) {
        switch (OpOf(code)) {
            case ANY:
                accepts[byte] = true;
                break;
            case EXACTLY:
                accepts[byte] = operand[0] == byte && operand[1] == 0;
                break;
            case ANYOF:
                accepts[byte] = SetHolds(operand, byte);
                break;
            case ANYBUT:
                accepts[byte] = !SetHolds(operand, byte);
                break;
            default:
                break;
        }
    }
    return accepts;
}

}  // namespace

NodeGraph::NodeGraph(const StringFindProgram& program) : m_code(program.Code()), m_numbers(program.Size(), -1)
{
    NumberOf(m_code);
    // Count grows as Read numbers the nodes it finds, so this loop reads every node reachable from
    // the start, each once.
    for (int node = 0; node < Count(); ++node) Read(node);
    for (int node = 0; node < Count(); ++node) {
        for (const Step& step : m_nodes[node].stepsOut) m_nodes[step.node].stepsIn.push_back({node, step.when});
        // A waiting node with no next leads nowhere and is in no WaitsInto list.
        if (Waits(node) && Next(node) >= 0) m_nodes[Next(node)].waitsInto.push_back(node);
    }
}

int NodeGraph::NumberOf(const unsigned char* code)
{
    // Indexed by offset, so one offset gets one number however often it is reached.
    int& number = m_numbers[code - m_code];
    if (number < 0) {
        number = Count();
        // emplace_back may move m_nodes, so references into it are taken only after the NumberOf
        // calls, as Read does.
        m_nodes.emplace_back();
        m_nodes.back().code = code;
    }
    return number;
}

void NodeGraph::Read(int number)
{
    const unsigned char* code = m_nodes[number].code;
    const unsigned char op = OpOf(code);
    if (op == END) {
        m_nodes[number].kind = Kind::End;
    } else if (op == NOTHING || op == BACK || op == BRANCH || op == BOL || op == EOL || IsGroupMark(op)) {
        ReadEmptySteps(number);
    } else {
        const unsigned char* next = NextOf(code);
        const int nextNumber = next ? NumberOf(next) : -1;
        Node& node = m_nodes[number];
        node.kind = Kind::Waits;
        node.accepts = AcceptedBytes(code);
        node.next = nextNumber;
    }
}

void NodeGraph::ReadEmptySteps(int number)
{
    const unsigned char* code = m_nodes[number].code;
    const unsigned char* next = NextOf(code);
    std::vector<Step> steps;
    switch (OpOf(code)) {
        case BRANCH:
            // A lone BRANCH leads into its operand; a chain into every alternative, in order.
            if (!next || OpOf(next) != BRANCH) {
                steps.push_back({NumberOf(OperandOf(code)), StepWhen::Always});
                break;
            }
            for (const unsigned char* branch = code; branch && OpOf(branch) == BRANCH; branch = NextOf(branch))
                steps.push_back({NumberOf(OperandOf(branch)), StepWhen::Always});
            break;
        case BOL:
            if (next) steps.push_back({NumberOf(next), StepWhen::AtTextStart});
            break;
        case EOL:
            if (next) steps.push_back({NumberOf(next), StepWhen::AtTextEnd});
            break;
        default:
            // NOTHING, BACK and group marks step on to next at any position; a node with no next
            // gets no step.
            if (next) steps.push_back({NumberOf(next), StepWhen::Always});
            break;
    }
    m_nodes[number].stepsOut = std::move(steps);
    const unsigned char op = OpOf(code);
    // The same slots PikeSearch sets: group n's open 2n, its close 2n+1.
    if (op > OPEN && op <= OPEN + 9) m_nodes[number].slot = 2 * (op - OPEN);
    if (op > CLOSE && op <= CLOSE + 9) m_nodes[number].slot = 2 * (op - CLOSE) + 1;
}

}  // namespace stringfind
