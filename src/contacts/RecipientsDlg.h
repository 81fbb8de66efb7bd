#pragma once
// The rules of the recipients picker (resource 191, "收信人"): the tree of contacts with a mobile
// number, the list of chosen recipients, the buttons' states and the recipients text it gives
// back ("13900000000 <Zhang San>; 1234567 <?>"). The drawn half is src/desktop/RecipientsDialogQt;
// kind "recipients".
#include <string>
#include <vector>

#include "host/Host.h"

class CPhonebook;
class CVCard;

class CRecipientsDlg : public DialogModel {
public:
    struct TreeItem {
        std::string text; // "<TelCell> <<Name>>"
        std::string name;
        std::string number;
    };
    struct Row {
        std::string name;
        std::string number;
    };

    // Fills the tree from the phonebook and the list from the recipients text.
    CRecipientsDlg(const CPhonebook& phonebook, std::string recipients);
    const char* Kind() const override { return "recipients"; }

    const std::vector<TreeItem>& Tree() const { return m_tree; }
    const std::vector<Row>& Rows() const { return m_rows; }

    // Selection changes made by the drawn half: a tree item (-1 none), the selected list rows.
    void SelectTreeItem(int index) { m_treeSelection = index; }
    void SelectRows(std::vector<int> rows) { m_rowSelection = std::move(rows); }
    int TreeSelection() const { return m_treeSelection; }
    const std::vector<int>& RowSelection() const { return m_rowSelection; }

    // ">>" (or a double click in the tree): adds the selected tree item's contact.
    void AddSelected();
    // "<<" (or a double click or Delete in the list): removes every selected row.
    void RemoveSelected();
    // A row for the contact unless one already has its number.
    void AddRecipient(const std::string& name, const std::string& number);

    bool CanAdd() const { return m_treeSelection >= 0 && static_cast<size_t>(m_treeSelection) < m_tree.size(); }
    bool CanRemove() const { return !m_rowSelection.empty(); }
    bool CanConfirm() const { return !m_rows.empty(); }

    // "确定": the rows become the recipients text.
    void OnOk();
    const std::string& Recipients() const { return m_recipients; }

private:
    std::string m_recipients;
    std::vector<TreeItem> m_tree;
    std::vector<Row> m_rows;
    int m_treeSelection = -1;
    std::vector<int> m_rowSelection;
};
