#pragma once
// In-place label editing for the list and tree controls (window layer only):
// the platform's begin and end notifications decide whether an edit starts
// and whether its text is taken; the editor is a CEdit the owner can reach.

#include "framework/ui/CDialog.h"
#include "framework/ui/WndBridge.h"

#include <QLineEdit>
#include <QPersistentModelIndex>
#include <QStyledItemDelegate>

#include <functional>
#include <memory>

// The editor keeps Return and Esc for itself: they end the edit, not the
// dialog the list is in.
class QlmLabelEditor : public CEdit
{
public:
    UINT OnGetDlgCode() override { return CEdit::OnGetDlgCode() | DLGC_WANTALLKEYS; }
};

class QlmLabelDelegate : public QStyledItemDelegate
{
public:
    // begin answers whether editing may start; end gets the text (null when
    // cancelled) and answers whether the label takes it.
    using Begin = std::function<bool(const QModelIndex&)>;
    using End = std::function<bool(const QModelIndex&, const char* text)>;

    QlmLabelDelegate(QObject* parent, CWnd* owner, Begin begin, End end)
        : QStyledItemDelegate(parent), m_owner(owner), m_begin(std::move(begin)), m_end(std::move(end))
    {
        connect(this, &QAbstractItemDelegate::closeEditor, [this](QWidget*, EndEditHint) {
            if (!m_committed && m_index.isValid()) m_end(m_index, nullptr);
            m_index = QPersistentModelIndex();
        });
    }

    QWidget* createEditor(QWidget*, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        if (!m_begin(index)) return nullptr;
        m_committed = false;
        m_index = index;
        m_edit = std::make_unique<QlmLabelEditor>();
        // The control's object now: a dialog's member may have taken the
        // control over from the object that made it.
        CWnd* owner = QlmHandlerOf(qobject_cast<QWidget*>(parent()));
        if (!m_edit->Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, CRect(0, 0, 10, 10), owner ? owner : m_owner, 1))
            return nullptr;
        return m_edit->GetWidget();
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            line->setText(index.data(Qt::DisplayRole).toString());
            line->selectAll();
        }
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        m_committed = true;
        auto* line = qobject_cast<QLineEdit*>(editor);
        QByteArray text = line ? line->text().toUtf8() : QByteArray();
        if (m_end(index, text.constData())) model->setData(index, QString::fromUtf8(text), Qt::EditRole);
    }
    CEdit* GetEditControl() const { return m_edit && m_edit->GetSafeHwnd() ? m_edit.get() : nullptr; }
    // Whether the label of the index is open for editing now.
    bool IsEditing(const QModelIndex& index) const { return m_index.isValid() && m_index == index && GetEditControl(); }

private:
    CWnd* m_owner;
    Begin m_begin;
    End m_end;
    mutable std::unique_ptr<CEdit> m_edit;
    mutable QPersistentModelIndex m_index;
    mutable bool m_committed = false;
};
