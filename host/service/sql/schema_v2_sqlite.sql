-- Version 2 on SQLite: the triggers that keep qe_account_set.chart_version and
-- qe_account_set.differing_accounts. An entry's
-- account differs while the other copy has no entry of the same type. SQLite runs a row's
-- triggers before the statement goes on to the next row, so each sees the rows before it done.

CREATE TRIGGER qe_cash_entry_keys_fixed BEFORE UPDATE OF fund_id, verified, code ON qe_cash_entry
WHEN NEW.fund_id <> OLD.fund_id OR NEW.verified <> OLD.verified OR NEW.code <> OLD.code
BEGIN
    SELECT RAISE(ABORT, 'an entry keeps its account set, copy and code; delete it and insert another');
END;

CREATE TRIGGER qe_cash_entry_inserted AFTER INSERT ON qe_cash_entry
BEGIN
    UPDATE qe_account_set SET differing_accounts = differing_accounts + COALESCE(
        (SELECT CASE WHEN o.jllx = NEW.jllx THEN -1 ELSE 0 END FROM qe_cash_entry o
         WHERE o.fund_id = NEW.fund_id AND o.verified = 1 - NEW.verified AND o.code = NEW.code), 1)
    WHERE id = NEW.fund_id;
END;

CREATE TRIGGER qe_cash_entry_deleted AFTER DELETE ON qe_cash_entry
BEGIN
    UPDATE qe_account_set SET differing_accounts = differing_accounts - COALESCE(
        (SELECT CASE WHEN o.jllx = OLD.jllx THEN -1 ELSE 0 END FROM qe_cash_entry o
         WHERE o.fund_id = OLD.fund_id AND o.verified = 1 - OLD.verified AND o.code = OLD.code), 1)
    WHERE id = OLD.fund_id;
END;

CREATE TRIGGER qe_cash_entry_retyped AFTER UPDATE OF jllx ON qe_cash_entry
WHEN NEW.jllx <> OLD.jllx
BEGIN
    UPDATE qe_account_set SET differing_accounts = differing_accounts + COALESCE(
        (SELECT CASE WHEN o.jllx = NEW.jllx THEN -1 WHEN o.jllx = OLD.jllx THEN 1 ELSE 0 END
         FROM qe_cash_entry o
         WHERE o.fund_id = NEW.fund_id AND o.verified = 1 - NEW.verified AND o.code = NEW.code), 0)
    WHERE id = NEW.fund_id;
END;

CREATE TRIGGER qe_account_added AFTER INSERT ON qe_account
BEGIN
    UPDATE qe_account_set SET chart_version = chart_version + 1 WHERE id = NEW.fund_id;
END;

CREATE TRIGGER qe_account_changed AFTER UPDATE ON qe_account
BEGIN
    UPDATE qe_account_set SET chart_version = chart_version + 1 WHERE id IN (OLD.fund_id, NEW.fund_id);
END;

CREATE TRIGGER qe_account_removed AFTER DELETE ON qe_account
BEGIN
    UPDATE qe_account_set SET chart_version = chart_version + 1 WHERE id = OLD.fund_id;
END;
