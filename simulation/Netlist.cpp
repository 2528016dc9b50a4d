#include "Netlist.h"

#include "Component.h"
#include "ComponentList.h"
#include "NetlistText.h"
#include "NumberFormat.h"
#include "VonnDoc.h"
#include "WholeFile.h"
#include "Wire.h"
#include "WireList.h"

#include <algorithm>
#include <cstdio>
#include <numeric>

namespace {

// A wire becomes a two-terminal connection element that joins its ends as a junction does;
// an instrument's stand-in resistor carries a subtype no catalogue kind has.
constexpr int kWireElement = Kind::JunctionTee;
constexpr int kProbe = -2;

// The voltmeter's stand-in resistance, 1e12 as the nearest float.
constexpr float kVoltmeterOhms = 1e12f;
// Series resistance of each transformer winding.
constexpr float kWindingOhms = 0.0005f;

bool IsOscilloscope(const CNetElement& e) {
    return ::IsOscilloscope(e.m_nType, e.m_nSubType);
}

// Short forwarders to the number formatters, so the many AppendLine part lists below stay
// readable.
std::string I(int n) {
    return FormatInt(n);
}

std::string F(double f) {
    return FormatFixed(f);
}

std::string E(double f) {
    return FormatExp(f);
}

// std::remove_if calls the predicate exactly once per element, in order, and *p yields a non-const
// element, so predicates here may change the elements they keep or collect replacements while
// deciding.
template <typename Pred> void EraseIf(CNetlist::CElementList& list, Pred pred) {
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const std::unique_ptr<CNetElement>& p) { return pred(*p); }),
               list.end());
}

// Sets only the four identifying fields; values and nodes keep what a default-constructed
// CNetElement holds.
std::unique_ptr<CNetElement> MakeElement(int nType, int nSubType, int nId, int nTerminals) {
    auto p = std::make_unique<CNetElement>();
    p->m_nType = nType;
    p->m_nSubType = nSubType;
    p->m_nId = nId;
    p->m_nTerminals = nTerminals;
    return p;
}

// Union-find over the node numbers of one connectivity question: which non-dangling nodes
// hang together through elements.
class CNodeClasses {
public:
    // Every node starts as its own class; node 0 is included but never joined.
    explicit CNodeClasses(int nSize) : m_nParent(std::size_t(nSize)) {
        std::iota(m_nParent.begin(), m_nParent.end(), 0);
    }
    // Path halving: each step points n at its grandparent, so later finds on the same chain get
    // shorter.
    int Find(int n) {
        while (m_nParent[std::size_t(n)] != n) {
            m_nParent[std::size_t(n)] = m_nParent[std::size_t(m_nParent[std::size_t(n)])];
            n = m_nParent[std::size_t(n)];
        }
        return n;
    }
    // The smaller root becomes the parent, so each class's root stays its smallest node.
    void Join(int a, int b) {
        a = Find(a);
        b = Find(b);
        if (a != b)
            m_nParent[std::size_t(std::max(a, b))] = std::min(a, b);
    }

private:
    std::vector<int> m_nParent;
};

} // namespace

// A function-local static: the one netlist of the program, created on first use.
CNetlist& Netlist() {
    static CNetlist netlist;
    return netlist;
}

// m_nNodeLimit of 1 makes CurrentNode return every number unchanged until MergeConnections sets up
// its arrays.
void CNetlist::Clear() {
    m_elementList.clear();
    m_instrumentList.clear();
    m_transformerList.clear();
    m_nEarthNode = -1;
    m_nNodes = 0;
    m_nInternalNode = 0;
    m_nNodeLimit = 1;
    m_bBuilt = false;
    ++m_nGeneration;
    m_bDangling.clear();
    m_nParent.clear();
    m_nLabel.clear();
}

void CNetlist::BuildElementList(CVonnDoc& doc) {
    Clear();
    for (CComponent* pComp : *doc.m_pComponents) {
        // Components left out of this build keep -1 nodes and index, so nothing from an earlier
        // build survives on them.
        std::fill(std::begin(pComp->m_nNode), std::end(pComp->m_nNode), -1);
        pComp->m_nIndex = -1;
    }

    // Numbering starts at 1; 0 stays free for the reference node WriteSubcircuit assigns. Each
    // complete wire takes two fresh numbers: the first wire 1 and 2, the second 3 and 4.
    int a = 1;
    int nId = 0;
    for (const CWire* pWire : *doc.m_pWires) {
        // A wire that lost an end is no longer part of the circuit.
        if (!pWire->IsComplete())
            continue;
        CComponent* pA = pWire->m_pCompA;
        CComponent* pB = pWire->m_pCompB;
        // A wire whose either end names a terminal outside the allowed range is skipped whole, so
        // no element points at a missing terminal.
        if (pWire->m_nTermA < 0 || pWire->m_nTermA >= std::min(pA->m_nTerminals, 7) ||
            pWire->m_nTermB < 0 || pWire->m_nTermB >= std::min(pB->m_nTerminals, 7))
            continue;
        auto p = MakeElement(Kind::Connection, kWireElement, nId++, 2);
        p->m_nNode[0] = a;
        p->m_nNode[1] = a + 1;
        // The wire's two ends become the node numbers of the component terminals it touches;
        // MergeConnections later joins the pair.
        pA->m_nNode[pWire->m_nTermA] = a;
        pB->m_nNode[pWire->m_nTermB] = a + 1;
        a += 2;
        m_elementList.push_back(std::move(p));
    }

    for (CComponent* pComp : *doc.m_pComponents) {
        const int nTerminals = std::min(pComp->m_nTerminals, CComponent::kMaxTerminals);
        // A kind the catalogue does not know has no terminals and takes no part.
        if (pComp->IsInert() || nTerminals <= 0)
            continue;
        if (IsLampOrFuse(pComp->m_nType, pComp->m_nSubType) && TruncState(pComp->m_fValue[2]) == 2)
            continue;
        // A one-terminal part with no wire could only get a fresh, unconnected node, so it is not
        // listed.
        if (nTerminals == 1 && pComp->m_nNode[0] == -1)
            continue;
        auto p = MakeElement(pComp->m_nType, pComp->m_nSubType, nId++, nTerminals);
        std::copy(std::begin(pComp->m_fValue), std::end(pComp->m_fValue), p->m_fValue);
        for (int i = 0; i < nTerminals; ++i)
            p->m_nNode[i] = pComp->m_nNode[i] != -1 ? pComp->m_nNode[i] : a++;
        // Links the component to its element id, which names its lines in the netlist text.
        pComp->m_nIndex = p->m_nId;
        m_elementList.push_back(std::move(p));
    }

    // Every further earth is tied to the first, so that all earths become one node.
    const CComponent* pFirstEarth = nullptr;
    // Only earths with a wired first terminal take part; earths without one were not listed
    // either.
    for (const CComponent* pComp : *doc.m_pComponents) {
        if (!IsEarthing(pComp->m_nType, pComp->m_nSubType) || pComp->m_nTerminals < 1 ||
            pComp->m_nNode[0] == -1)
            continue;
        if (!pFirstEarth) {
            pFirstEarth = pComp;
            continue;
        }
        // The tie is an ordinary wire element, so MergeConnections folds all earth nodes into the
        // first earth's node.
        auto p = MakeElement(Kind::Connection, kWireElement, nId++, 2);
        p->m_nNode[0] = pFirstEarth->m_nNode[0];
        p->m_nNode[1] = pComp->m_nNode[0];
        m_elementList.push_back(std::move(p));
    }
    // One past the highest number handed out; sizes the merge arrays and bounds CurrentNode.
    m_nNodeLimit = a;
}

// Same path-halving find as CNodeClasses, over the build's own arrays.
int CNetlist::FindNode(int nNode) {
    while (m_nParent[std::size_t(nNode)] != nNode) {
        int& nParent = m_nParent[std::size_t(nNode)];
        nParent = m_nParent[std::size_t(nParent)];
        nNode = nParent;
    }
    return nNode;
}

// Numbers outside 1..m_nNodeLimit-1 (such as 0 or -1) pass through unchanged; others read the
// label of their class root, the number that class's terminals now carry.
int CNetlist::CurrentNode(int nNode) {
    if (nNode < 1 || nNode >= m_nNodeLimit)
        return nNode;
    return m_nLabel[std::size_t(FindNode(nNode))];
}

// Example: merging {7, 3} hangs the root of 3 under the root of 7 and labels that root 7, so every
// terminal on 3 reads back as 7. An out-of-range first node merges nothing; out-of-range others
// are skipped.
void CNetlist::MergeNodes(const int* pNodes, int nCount) {
    if (nCount < 2)
        return;
    // Merging rewrites every terminal on pNodes[1..] to pNodes[0]. Keeping classes with the
    // number their terminals carry gives the same numbers as rewriting every element, at
    // near-constant cost per merge.
    const int nFirst = pNodes[0];
    if (nFirst < 1 || nFirst >= m_nNodeLimit)
        return;
    int nRoot = FindNode(nFirst);
    for (int k = 1; k < nCount; ++k) {
        if (pNodes[k] < 1 || pNodes[k] >= m_nNodeLimit)
            continue;
        const int nOther = FindNode(pNodes[k]);
        if (nOther == nRoot)
            continue;
        m_nParent[std::size_t(nOther)] = nRoot;
    }
    m_nLabel[std::size_t(nRoot)] = nFirst;
}

// Each element reads its nodes through CurrentNode at its turn, so merges by earlier elements are
// already seen. Afterwards every non-earth connection element, open switches included, is erased
// and all remaining terminals are rewritten to their final numbers.
void CNetlist::MergeConnections() {
    m_nParent.resize(std::size_t(m_nNodeLimit));
    std::iota(m_nParent.begin(), m_nParent.end(), 0);
    m_nLabel = m_nParent;

    for (const auto& p : m_elementList) {
        const CNetElement& e = *p;
        if (!IsConnection(e.m_nType) || IsEarthing(e.m_nType, e.m_nSubType))
            continue;
        // The switch position is the truncated first value; the cases below treat 1 (or 0 for the
        // normally closed button) as closed.
        const int nPosition = TruncState(e.m_fValue[0]);
        // Nodes of terminals counted from 1, as the switch rules name them.
        auto T = [&](int t) { return t <= e.m_nTerminals ? CurrentNode(e.m_nNode[t - 1]) : 0; };
        auto MergePair = [&](int t1, int t2) {
            if (t1 > e.m_nTerminals || t2 > e.m_nTerminals)
                return;
            const int nodes[2] = {T(t1), T(t2)};
            MergeNodes(nodes, 2);
        };
        auto MergeAll = [&]() {
            int nodes[CNetElement::kMaxNodes];
            for (int t = 1; t <= e.m_nTerminals; ++t)
                nodes[t - 1] = T(t);
            MergeNodes(nodes, e.m_nTerminals);
        };
        switch (e.m_nSubType) {
        case Kind::SwitchSpst:
        case Kind::PushButtonNo:
        case Kind::PlugAndSocket:
            if (nPosition == 1)
                MergeAll();
            break;
        case Kind::PushButtonNc:
            if (nPosition == 0)
                MergeAll();
            break;
        // Terminal 1 joins terminal 3 at position 1 and terminal 2 at any other position, so a
        // single-pole changeover always closes one way.
        case Kind::SwitchSpdt:
            if (nPosition == 1)
                MergePair(1, 3);
            else
                MergePair(1, 2);
            break;
        case Kind::SwitchDpst:
            if (nPosition == 1) {
                MergePair(1, 3);
                MergePair(2, 4);
            }
            break;
        // Terminals 5 and 6 join 3 and 4 at position 1, else 1 and 2.
        case Kind::SwitchDpdt:
            if (nPosition == 1) {
                MergePair(5, 3);
                MergePair(6, 4);
            } else {
                MergePair(5, 1);
                MergePair(6, 2);
            }
            break;
        case Kind::SwitchHidden:
        case Kind::JunctionSeven:
        // Every wire element carries this subtype, so wires and the earth ties merge their two
        // nodes here.
        case Kind::JunctionTee: // and every wire
        case Kind::JunctionFork:
        case Kind::JunctionCross:
            MergeAll();
            break;
        default:
            break;
        }
    }

    EraseIf(m_elementList, [](const CNetElement& e) {
        return IsConnection(e.m_nType) && !IsEarthing(e.m_nType, e.m_nSubType);
    });
    for (const auto& p : m_elementList)
        for (int i = 0; i < p->m_nTerminals; ++i)
            p->m_nNode[i] = CurrentNode(p->m_nNode[i]);
    m_nParent.clear();
    m_nParent.shrink_to_fit();
    m_nLabel.clear();
    m_nLabel.shrink_to_fit();
}

// After MergeConnections every listed earth sits on one node, so the last one read gives the same
// earth node as any other.
void CNetlist::RemoveEarthing() {
    m_nEarthNode = -1;
    for (const auto& p : m_elementList)
        if (IsEarthing(p->m_nType, p->m_nSubType))
            m_nEarthNode = p->m_nNode[0];
    EraseIf(m_elementList,
            [](const CNetElement& e) { return IsEarthing(e.m_nType, e.m_nSubType); });
}

// Without earth, amplifiers, op-amps, aerials and DC power are dropped. With earth, aerials and DC
// power become two-terminal elements whose second terminal is the earth node.
void CNetlist::RemoveEarthlessKinds() {
    const bool bEarth = m_nEarthNode != -1;
    EraseIf(m_elementList, [&](CNetElement& e) {
        if (IsKind(e.m_nType, e.m_nSubType, Kind::Amplifier, Kind::OpAmp))
            return !bEarth;
        if (IsKind(e.m_nType, e.m_nSubType, Kind::Source, Kind::Aerial) ||
            IsKind(e.m_nType, e.m_nSubType, Kind::Supply, Kind::DcPower)) {
            if (!bEarth)
                return true;
            e.m_nTerminals = 2;
            e.m_nNode[1] = m_nEarthNode;
        }
        return false;
    });
}

// Any other element whose first two terminals ended on one node after merging is dropped;
// transformers and transistors are exempt from this test.
void CNetlist::RemoveShortedElements() {
    EraseIf(m_elementList, [](const CNetElement& e) {
        if (e.m_nType == Kind::Transformer || e.m_nType == Kind::Transistor)
            return false;
        // An element with a single terminal could carry no current either.
        return e.m_nTerminals < 2 || e.m_nNode[0] == e.m_nNode[1];
    });
}

void CNetlist::CheckEarthSurvives() {
    // An earth wired only to parts that were left out names a node no element has any more;
    // renumbering would not map it, so the circuit counts as one without earth.
    if (m_nEarthNode == -1)
        return;
    for (const auto& p : m_elementList)
        for (int i = 0; i < p->m_nTerminals; ++i)
            if (p->m_nNode[i] == m_nEarthNode)
                return;
    m_nEarthNode = -1;
}

// Nodes are renumbered densely from 1 in the order of their old numbers: old {4, 9, 17} become 1,
// 2, 3. The count returned becomes m_nNodes.
int CNetlist::RenumberNodes() {
    std::vector<int> nodes;
    for (const auto& p : m_elementList)
        for (int i = 0; i < p->m_nTerminals; ++i)
            nodes.push_back(p->m_nNode[i]);
    std::sort(nodes.begin(), nodes.end());
    nodes.erase(std::unique(nodes.begin(), nodes.end()), nodes.end());
    auto NewNumber = [&](int nOld) {
        return int(std::lower_bound(nodes.begin(), nodes.end(), nOld) - nodes.begin()) + 1;
    };
    for (const auto& p : m_elementList)
        for (int i = 0; i < p->m_nTerminals; ++i)
            p->m_nNode[i] = NewNumber(p->m_nNode[i]);
    // The earth node is mapped only when some element still touches it; CheckEarthSurvives has
    // cleared it otherwise.
    if (m_nEarthNode != -1 && std::binary_search(nodes.begin(), nodes.end(), m_nEarthNode))
        m_nEarthNode = NewNumber(m_nEarthNode);
    return int(nodes.size());
}

// Each transformer becomes two inductor elements with id -1, which WriteElement recognises as
// transformer halves; the original moves to m_transformerList for the coupling line. Halves are
// appended only after EraseIf, so the list is not changed while it is walked.
void CNetlist::SplitTransformers() {
    CElementList halves;
    EraseIf(m_elementList, [&](CNetElement& e) {
        if (e.m_nType != Kind::Transformer)
            return false;
        const int nSub = e.m_nSubType;
        auto pPrimary = MakeElement(Kind::Inductor, -1, -1, 2);
        pPrimary->m_nNode[0] = e.m_nNode[0];
        pPrimary->m_nNode[1] = e.m_nNode[1];
        pPrimary->m_fValue[0] = 1.0f;
        // The names L<id>K1 and L<id>K2 are what WriteNetlist's K line refers to.
        std::snprintf(pPrimary->m_szName, sizeof pPrimary->m_szName, "L%dK1", e.m_nId);
        const bool bOutOfPhase = nSub == Kind::AirCoreOutOfPhase ||
                                 nSub == Kind::IronCoreOutOfPhase ||
                                 nSub == Kind::FerriteCoreOutOfPhase;
        // The secondary's subtype tells WriteElement whether to swap its winding's internal nodes
        // (1) or not (0); the primary carries -1.
        auto pSecondary = MakeElement(Kind::Inductor, bOutOfPhase ? 1 : 0, -1, 2);
        pSecondary->m_nNode[0] = e.m_nNode[2];
        pSecondary->m_nNode[1] = e.m_nNode[3];
        // The secondary's value is the squared ratio of the second and first values: 10 and 20
        // give a ratio of 2 and a value of 4.
        const float fRatio = e.m_fValue[1] / e.m_fValue[0];
        pSecondary->m_fValue[0] = fRatio * fRatio;
        std::snprintf(pSecondary->m_szName, sizeof pSecondary->m_szName, "L%dK2", e.m_nId);
        halves.push_back(std::move(pPrimary));
        halves.push_back(std::move(pSecondary));
        m_transformerList.push_back(std::make_unique<CNetElement>(e));
        return true;
    });
    for (auto& p : halves)
        m_elementList.push_back(std::move(p));
}

void CNetlist::ReplaceInstruments() {
    CElementList substitutes;
    EraseIf(m_elementList, [&](CNetElement& e) {
        if (e.m_nType != Kind::Instrument)
            return false;
        auto MakeSubstitute = [&](int nType, int nSubType, float fValue) {
            auto p = MakeElement(nType, nSubType, e.m_nId, e.m_nTerminals);
            std::copy(std::begin(e.m_nNode), std::end(e.m_nNode), p->m_nNode);
            p->m_fValue[0] = fValue;
            substitutes.push_back(std::move(p));
        };
        switch (e.m_nSubType) {
        case Kind::Ammeter:
        case Kind::Galvanometer:
            MakeSubstitute(Kind::Supply, Kind::Battery, 0.0f);
            break;
        case Kind::Voltmeter:
            MakeSubstitute(Kind::Resistor, Kind::FixedResistor, kVoltmeterOhms);
            break;
        case Kind::Ohmmeter:
            MakeSubstitute(Kind::Supply, Kind::Battery, 1.0f);
            break;
        case Kind::Oscilloscope:
            // Terminals 0-1 form the first input pair and 2-3 the second; each pair gets a probe
            // resistor with id 0.
            for (int nPair = 0; nPair < 2; ++nPair) {
                auto p = MakeElement(Kind::Resistor, kProbe, 0, 2);
                p->m_nNode[0] = e.m_nNode[2 * nPair];
                p->m_nNode[1] = e.m_nNode[2 * nPair + 1];
                substitutes.push_back(std::move(p));
            }
            break;
        default:
            break;
        }
        m_instrumentList.push_back(std::make_unique<CNetElement>(e));
        return true;
    });
    for (auto& p : substitutes)
        m_elementList.push_back(std::move(p));
}

void CNetlist::MarkDanglingNodes() {
    // A node is dangling when fewer than two terminals reach it from elements that touch no
    // dangling node. Flags only ever get added, so working through the nodes whose count
    // drops below two reaches the same set as repeated passes over all nodes.
    const std::size_t nSize = std::size_t(m_nNodes) + 1;
    // Indexed by node number, with slot 0 unused.
    m_bDangling.assign(nSize, 0);
    std::vector<int> nCount(nSize, 0);
    for (const auto& p : m_elementList)
        for (int i = 0; i < p->m_nTerminals; ++i)
            ++nCount[std::size_t(p->m_nNode[i])];
    // Elements by node, CSR style: the elements of node n are at nStart[n]..nStart[n+1].
    std::vector<int> nStart(nSize + 1, 0);
    for (std::size_t n = 0; n < nSize; ++n)
        nStart[n + 1] = nStart[n] + nCount[n];
    // A write cursor per node, starting at each node's first slot and advanced as elements are
    // filed.
    std::vector<int> nAt(nStart.begin(), nStart.end() - 1);
    std::vector<int> nElementOf(std::size_t(nStart[nSize]));
    for (std::size_t k = 0; k < m_elementList.size(); ++k) {
        const CNetElement& e = *m_elementList[k];
        for (int i = 0; i < e.m_nTerminals; ++i)
            nElementOf[std::size_t(nAt[std::size_t(e.m_nNode[i])]++)] = int(k);
    }

    // Marks elements whose terminals still count; when one of an element's nodes turns dangling,
    // its terminals are subtracted from every node it touches, once.
    std::vector<char> bCounted(m_elementList.size(), 1);
    std::vector<int> work;
    for (int n = 1; n <= m_nNodes; ++n)
        if (nCount[std::size_t(n)] < 2)
            work.push_back(n);
    while (!work.empty()) {
        const int n = work.back();
        work.pop_back();
        if (m_bDangling[std::size_t(n)])
            continue;
        m_bDangling[std::size_t(n)] = 1;
        for (int j = nStart[std::size_t(n)]; j < nStart[std::size_t(n) + 1]; ++j) {
            const std::size_t k = std::size_t(nElementOf[std::size_t(j)]);
            if (!bCounted[k])
                continue;
            bCounted[k] = 0;
            const CNetElement& e = *m_elementList[k];
            for (int i = 0; i < e.m_nTerminals; ++i) {
                const std::size_t m = std::size_t(e.m_nNode[i]);
                if (--nCount[m] < 2 && !m_bDangling[m] && m >= 1)
                    work.push_back(int(m));
            }
        }
    }

    // Probes have served their purpose by now: they made connected scope inputs count as reached.
    // WriteSubcircuit writes the scope's own R1O/R2O lines instead.
    EraseIf(m_elementList, [](const CNetElement& e) { return e.m_nSubType == kProbe; });
    for (const auto& p : m_instrumentList) {
        CNetElement& e = *p;
        // The third and fourth values record whether each input pair has both nodes connected: 0
        // when it does, kNoValue when not. For instruments other than oscilloscopes the fourth
        // value is 0 whatever their nodes.
        const bool bInput1 =
            e.m_nTerminals >= 2 && !IsDangling(e.m_nNode[0]) && !IsDangling(e.m_nNode[1]);
        e.m_fValue[2] = bInput1 ? 0.0f : kNoValue;
        const bool bInput2 =
            e.m_nTerminals >= 4 && !IsDangling(e.m_nNode[2]) && !IsDangling(e.m_nNode[3]);
        e.m_fValue[3] = IsOscilloscope(e) && !bInput2 ? kNoValue : 0.0f;
    }
}

// Returns -1 when the text could not be built or the file could not be written.
int CNetlist::BuildNetlist(const QString& strCirPath, QString* pstrError) {
    std::string text;
    if (BuildNetlistText(&text) != 1)
        return -1;
    const QByteArray bytes(text.data(), qsizetype(text.size()));
    return WriteWholeFile(strCirPath, bytes, pstrError) ? 1 : -1;
}

// On failure the bytes are emptied and the build's result is returned.
int CNetlist::BuildNetlist(QByteArray* pBytes) {
    std::string text;
    const int nResult = BuildNetlistText(&text);
    *pBytes = nResult == 1 ? QByteArray(text.data(), qsizetype(text.size())) : QByteArray();
    return nResult;
}

int CNetlist::BuildNetlistText(std::string* pText) {
    // The steps below consume the element list; a second pass over it would find nothing of
    // what BuildElementList made.
    if (m_bBuilt)
        return -1;
    m_bBuilt = true;
    ++m_nGeneration;
    MergeConnections();
    RemoveEarthing();
    RemoveEarthlessKinds();
    RemoveShortedElements();
    CheckEarthSurvives();
    m_nNodes = RenumberNodes();
    SplitTransformers();
    ReplaceInstruments();
    MarkDanglingNodes();
    const int nResult = WriteNetlist(*pText);
    // The instrument list is kept after writing, with its input flags and the node numbers
    // WriteSubcircuit set.
    m_transformerList.clear();
    m_bDangling.clear();
    m_bDangling.shrink_to_fit();
    return nResult;
}

int CNetlist::WriteNetlist(std::string& out) {
    // Internal node numbers for transformer windings and amplifiers start above every circuit
    // node, so they never clash.
    m_nInternalNode = m_nNodes;
    const std::size_t nSize = std::size_t(m_nNodes) + 1;

    // Sub-circuits: non-dangling nodes joined by any element that has terminals on both,
    // numbered in the order of their smallest node.
    CNodeClasses classes{int(nSize)};
    for (const auto& p : m_elementList) {
        int nFirst = -1;
        for (int i = 0; i < p->m_nTerminals; ++i) {
            const int n = p->m_nNode[i];
            if (IsDangling(n))
                continue;
            if (nFirst == -1)
                nFirst = n;
            else
                classes.Join(nFirst, n);
        }
    }
    // Nodes are visited in ascending order, so sub-circuit k is the one whose smallest node is
    // nSmallest[k].
    std::vector<int> nSubOfRoot(nSize, -1);
    std::vector<int> nSub(nSize, -1);
    std::vector<int> nSmallest;
    for (int n = 1; n <= m_nNodes; ++n) {
        if (IsDangling(n))
            continue;
        int& k = nSubOfRoot[std::size_t(classes.Find(n))];
        if (k == -1) {
            k = int(nSmallest.size());
            nSmallest.push_back(n);
        }
        nSub[std::size_t(n)] = k;
    }
    // With no non-dangling node at all there is nothing to write.
    if (nSmallest.empty())
        return -1;

    // Gives the sub-circuit shared by terminals nFrom..nTo-1, or -1 when any of them is out of
    // range, dangling, or in another sub-circuit; such elements are not written.
    auto SubOf = [&](const CNetElement& e, int nFrom, int nTo) {
        int k = -1;
        for (int i = nFrom; i < nTo; ++i) {
            const int n = e.m_nNode[i];
            if (n < 1 || n > m_nNodes || IsDangling(n))
                return -1;
            if (k == -1)
                k = nSub[std::size_t(n)];
            else if (k != nSub[std::size_t(n)])
                return -1;
        }
        return k;
    };
    std::vector<std::vector<CNetElement*>> elements(nSmallest.size());
    for (const auto& p : m_elementList) {
        const int k = SubOf(*p, 0, p->m_nTerminals);
        if (k != -1)
            elements[std::size_t(k)].push_back(p.get());
    }
    // Only scope inputs that MarkDanglingNodes found connected, and that lie within one
    // sub-circuit, get channel lines.
    std::vector<std::vector<std::pair<CNetElement*, int>>> channels(nSmallest.size());
    for (const auto& p : m_instrumentList) {
        if (!IsOscilloscope(*p) || p->m_nTerminals < 4)
            continue;
        for (int nChannel = 0; nChannel < 2; ++nChannel) {
            if (IsNoValue(p->m_fValue[2 + nChannel]))
                continue;
            const int k = SubOf(*p, 2 * nChannel, 2 * nChannel + 2);
            if (k != -1)
                channels[std::size_t(k)].emplace_back(p.get(), nChannel);
        }
    }

    AppendLine(out, {"Kest-generated Input file"});
    AppendLine(out, {".tran 0.1ms 600s 0 0.1ms"});
    for (std::size_t k = 0; k < nSmallest.size(); ++k) {
        const bool bFirst = k == 0;
        if (!bFirst) {
            AppendLine(out, {"******** Another circuit : connected by a single resist"});
            // Sub-circuits after the first are each tied to node 0 through an "Ra<k>" resistor at
            // their smallest node.
            AppendLine(out, {"Ra", I(int(k)), " 0 ", I(nSmallest[k]), " ", F(0.123)});
        }
        // The earth node is the reference when it lies in this sub-circuit, otherwise the smallest
        // node; only the first sub-circuit uses it.
        const bool bEarthHere = m_nEarthNode != -1 && !IsDangling(m_nEarthNode) &&
                                m_nEarthNode >= 1 && m_nEarthNode <= m_nNodes &&
                                nSub[std::size_t(m_nEarthNode)] == int(k);
        WriteSubcircuit(out, elements[k], channels[k], bEarthHere ? m_nEarthNode : nSmallest[k],
                        bFirst);
    }

    // A coupling line is written only when all four transformer nodes are in range and
    // non-dangling; it uses the transformer's third value.
    for (const auto& p : m_transformerList) {
        const CNetElement& e = *p;
        bool bConnected = e.m_nTerminals >= 4;
        for (int i = 0; i < 4 && bConnected; ++i)
            bConnected = e.m_nNode[i] >= 1 && e.m_nNode[i] <= m_nNodes && !IsDangling(e.m_nNode[i]);
        if (bConnected)
            AppendLine(out, {"K", I(e.m_nId), " L", I(e.m_nId), "K1 L", I(e.m_nId), "K2 ",
                             F(e.m_fValue[2])});
    }
    AppendTrailer(out);
    return 1;
}

// Ground changes the elements in place, so the lines written and the instruments kept afterwards
// carry 0 for the reference. The instruments are grounded before the channel lines, so those lines
// show 0 too.
void CNetlist::WriteSubcircuit(std::string& out, const std::vector<CNetElement*>& elements,
                               const std::vector<std::pair<CNetElement*, int>>& channels, int nRef,
                               bool bFirst) {
    // Only the first sub-circuit has node 0: its reference. The others keep their numbers
    // and hang on node 0 through their "Ra" resistor.
    auto Ground = [&](CNetElement& e) {
        for (int i = 0; i < e.m_nTerminals; ++i)
            if (e.m_nNode[i] == nRef)
                e.m_nNode[i] = 0;
    };
    for (CNetElement* p : elements) {
        if (bFirst)
            Ground(*p);
        WriteElement(out, *p);
    }
    if (bFirst)
        for (const auto& p : m_instrumentList)
            Ground(*p);
    for (const auto& [p, nChannel] : channels) {
        const int a = p->m_nNode[2 * nChannel];
        const int b = p->m_nNode[2 * nChannel + 1];
        AppendLine(out,
                   {nChannel == 0 ? "R1O" : "R2O", I(p->m_nId), " ", I(a), " ", I(b), " 1e12"});
    }
}

// Writes one or more lines per element by type; T1 to T3 hold its first three node numbers. A type
// or subtype not handled below writes nothing.
void CNetlist::WriteElement(std::string& out, const CNetElement& e) {
    const std::string strId = I(e.m_nId);
    const std::string T1 = I(e.m_nNode[0]);
    const std::string T2 = I(e.m_nNode[1]);
    const std::string T3 = I(e.m_nNode[2]);
    const float* v = e.m_fValue;
    auto Generator = [&](int nWave, float fPeak, float f) {
        switch (nWave) {
        case Kind::Sine:
            AppendLine(out, {"V", strId, " ", T1, " ", T2, " SIN(0 ", F(fPeak), " ", F(f), ")"});
            break;
        // Half-period and period come from the frequency: f of 50 gives 0.01 s and 0.02 s.
        case Kind::Square:
            AppendLine(out, {"V", strId, " ", T1, " ", T2, " PULSE(", F(fPeak), " 0 0 0 0 ",
                             F(1 / (2 * f)), "s ", F(1 / f), "s)"});
            break;
        case Kind::Triangle:
            AppendLine(out,
                       {"V", strId, " ", T1, " ", T2, " PULSE(0 ", F(fPeak), " 0 ", F(1 / (2 * f)),
                        "s ", F(0.99 / double(2 * f)), "s 1ns ", F(1 / f), "s)"});
            break;
        default:
            break;
        }
    };

    switch (e.m_nType) {
    case Kind::Supply:
        if (e.m_nSubType == Kind::PowerSupply)
            AppendLine(out, {"V", strId, " ", T1, " ", T2, " SIN(0 ", F(v[0]), " ", F(v[1]), ")"});
        else
            AppendLine(out, {"V", strId, " ", T1, " ", T2, " ", F(v[0])});
        break;
    case Kind::Resistor:
        // A lamp's resistance is v[1] squared over v[0]: 12 and 6 give 24.
        if (IsLamp(e.m_nType, e.m_nSubType))
            AppendLine(out, {"R", strId, " ", T1, " ", T2, " ", E(v[1] * v[1] / v[0])});
        else
            AppendLine(out, {"R", strId, " ", T1, " ", T2, " ", E(v[0])});
        break;
    case Kind::Transistor: {
        const int nSub = e.m_nSubType;
        if (nSub == Kind::Npn || nSub == Kind::Pnp) {
            AppendLine(out, {"Q", strId, " ", T2, " ", T1, " ", T3, " QMOD", strId});
            AppendLine(out, {".model QMOD", strId, " ", nSub == Kind::Npn ? "NPN" : "PNP",
                             "(BF=", F(v[0]), " rb=100 tf=0.1ns cdc=2pf)"});
        } else if (nSub == Kind::JfetN || nSub == Kind::JfetP) {
            AppendLine(out, {"J", strId, " ", T2, " ", T1, " ", T3, " JMOD", strId});
            AppendLine(out, {".model JMOD", strId, " ", nSub == Kind::JfetN ? "NJF" : "PJF",
                             "(BF=", F(v[0]), ")"});
        } else if (nSub >= Kind::DMosfetN && nSub <= Kind::EMosfetP) {
            const bool bN = nSub == Kind::DMosfetN || nSub == Kind::EMosfetN;
            AppendLine(out, {"M", strId, " ", T2, " ", T1, " ", T3, " 0 MMOD", strId});
            AppendLine(out,
                       {".model MMOD", strId, " ", bN ? "NMOS" : "PMOS", "(BF=", F(v[0]), ")"});
        }
        break;
    }
    case Kind::Capacitor:
        AppendLine(out, {"C", strId, " ", T1, " ", T2, " ", E(double(v[0]) * 1e-6)});
        break;
    case Kind::Diode:
        if (e.m_nSubType == Kind::Zener) {
            const int z = TruncState(v[0]);
            AppendLine(out, {"D", strId, " ", T1, " ", T2, " ", ZenerModelName(z)});
            AppendZenerModel(out, z);
        } else {
            AppendLine(out, {"D", strId, " ", T1, " ", T2, " D1N3493 OFF"});
        }
        break;
    case Kind::Inductor:
        // Elements with id -1 are transformer halves. Each gets an inductor between two fresh
        // internal nodes B+1 and B+2, swapped for an out-of-phase secondary, and each internal
        // node reaches its outer terminal through a winding resistor. Example: with
        // m_nInternalNode at 10 the half uses 11 and 12, and the next half 13 and 14.
        if (e.m_nId != -1) {
            AppendLine(out, {"L", strId, " ", T1, " ", T2, " ", E(double(v[0]) * 0.001)});
        } else {
            const int B = m_nInternalNode;
            const bool bPrimary = e.m_nSubType == -1;
            const char* szR1 = bPrimary ? "R11" : "R21";
            const char* szR2 = bPrimary ? "R12" : "R22";
            const bool bSwapped = e.m_nSubType == 1;
            AppendLine(out, {e.m_szName, " ", I(bSwapped ? B + 2 : B + 1), " ",
                             I(bSwapped ? B + 1 : B + 2), " ", F(v[0])});
            AppendLine(out, {szR1, e.m_szName, " ", I(B + 1), " ", T1, " ", F(kWindingOhms)});
            AppendLine(out, {szR2, e.m_szName, " ", I(B + 2), " ", T2, " ", F(kWindingOhms)});
            m_nInternalNode += 2;
        }
        break;
    case Kind::Source:
        if (e.m_nSubType == Kind::Aerial) {
            // An aerial is a generator of its chosen wave against earth; a wave index
            // outside the three choices takes the nearest one.
            const int nWave = std::clamp(TruncState(v[0]), 0, 2) + 1;
            Generator(nWave, float(double(v[1]) * 0.001), v[2]);
        } else {
            Generator(e.m_nSubType, v[0], v[1]);
        }
        break;
    // An amplifier places its two supply sources on internal nodes B+2 and B+3 against node 0,
    // calls AD with them, and moves the internal counter past its block.
    case Kind::Amplifier: {
        const int B = m_nInternalNode;
        AppendLine(out, {"Va", strId, "p ", I(B + 2), " 0 15"});
        AppendLine(out, {"Va", strId, "n ", I(B + 3), " 0 -15"});
        AppendLine(out,
                   {"X", strId, " ", T2, " ", T1, " ", I(B + 2), " ", I(B + 3), " ", T3, " AD"});
        m_nInternalNode += 4;
        break;
    }
    default:
        break;
    }
}
