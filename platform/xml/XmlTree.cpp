/*
 * Turns the tokens of one element into a tree that owns its strings. treeAttributes copies names
 * and values out of the tokenizer, which is why readXmlTree can release the tokenizer's values
 * after each start tag. Lookups by name scan a node's vectors in document order.
 */
#include "xml/XmlTree.h"

const XmlTreeAttribute* XmlTreeNode::attribute(QStringView attributeName) const
{
    for (const XmlTreeAttribute& attribute : attributes) {
        if (attribute.name == attributeName)
            return &attribute;
    }
    return nullptr;
}

const XmlTreeNode* XmlTreeNode::child(QStringView elementName) const
{
    for (const XmlTreeNode& node : children) {
        if (node.name == elementName)
            return &node;
    }
    return nullptr;
}

std::vector<XmlTreeAttribute> treeAttributes(const XmlTokenizer& tokenizer)
{
    std::vector<XmlTreeAttribute> attributes;
    attributes.reserve(tokenizer.attributes().size());
    for (const XmlTokenAttribute& attribute : tokenizer.attributes()) {
        attributes.push_back({attribute.name.toString(), attribute.value.toString(), attribute.referenceFault,
                              attribute.literalFault});
    }
    return attributes;
}

XmlTreeNode readXmlTree(XmlTokenizer& tokenizer)
{
    XmlTreeNode root{tokenizer.name().toString(), tokenizer.offset(), treeAttributes(tokenizer), {}};
    tokenizer.releaseValues();
    // Pointers into vectors that grow: they stay valid because a node gets a new child only while
    // it is last on this stack, when no pointer to an earlier child remains.
    std::vector<XmlTreeNode*> open{&root};
    while (!open.empty()) {
        const XmlTokenizer::Token token = tokenizer.next();
        // Text before an end tag belongs to the element that tag closes, so the parent is taken
        // before the stack is popped.
        XmlTreeNode& parent = *open.back();
        if (tokenizer.textBefore() >= 0) // its node begins before its first character
            parent.children.push_back({QString(), tokenizer.textBefore() - 1, {}, {}});
        if (token != XmlTokenizer::Token::Start) {
            open.pop_back(); // the tokenizer matched the end tag to its start
            continue;
        }
        parent.children.push_back(
            {tokenizer.name().toString(), tokenizer.offset(), treeAttributes(tokenizer), {}});
        tokenizer.releaseValues();
        open.push_back(&parent.children.back());
    }
    return root;
}
