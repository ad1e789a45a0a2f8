-- Version 4 on SQLite: the entry triggers also count qe_account_set.entries_version, in the same
-- update of the set's row. Any change of an entry counts, also of its modifier or verifier alone.

DROP TRIGGER qe_cash_entry_inserted;
DROP TRIGGER qe_cash_entry_deleted;
DROP TRIGGER qe_cash_entry_retyped;

CREATE TRIGGER qe_cash_entry_inserted AFTER INSERT ON qe_cash_entry
BEGIN
    UPDATE qe_account_set SET entries_version = entries_version + 1,
        differing_accounts = differing_accounts + COALESCE(
        (SELECT CASE WHEN o.jllx = NEW.jllx THEN -1 ELSE 0 END FROM qe_cash_entry o
         WHERE o.fund_id = NEW.fund_id AND o.verified = 1 - NEW.verified AND o.code = NEW.code), 1)
    WHERE id = NEW.fund_id;
END;

CREATE TRIGGER qe_cash_entry_deleted AFTER DELETE ON qe_cash_entry
BEGIN
    UPDATE qe_account_set SET entries_version = entries_version + 1,
        differing_accounts = differing_accounts - COALESCE(
        (SELECT CASE WHEN o.jllx = OLD.jllx THEN -1 ELSE 0 END FROM qe_cash_entry o
         WHERE o.fund_id = OLD.fund_id AND o.verified = 1 - OLD.verified AND o.code = OLD.code), 1)
    WHERE id = OLD.fund_id;
END;

CREATE TRIGGER qe_cash_entry_updated AFTER UPDATE ON qe_cash_entry
BEGIN
    UPDATE qe_account_set SET entries_version = entries_version + 1,
        differing_accounts = differing_accounts + CASE WHEN NEW.jllx = OLD.jllx THEN 0 ELSE COALESCE(
        (SELECT CASE WHEN o.jllx = NEW.jllx THEN -1 WHEN o.jllx = OLD.jllx THEN 1 ELSE 0 END
         FROM qe_cash_entry o
         WHERE o.fund_id = NEW.fund_id AND o.verified = 1 - NEW.verified AND o.code = NEW.code), 0) END
    WHERE id = NEW.fund_id;
END;
