-- Version 2 on PostgreSQL: the triggers that keep qe_account_set.chart_version and
-- qe_account_set.differing_accounts. An entry's
-- account differs while the other copy has no entry of the same type. It runs before each row:
-- there a statement's earlier rows are seen done, which a statement touching both copies of an
-- account needs (after-row triggers would all see the statement finished).

CREATE FUNCTION qe_count_differing_accounts() RETURNS trigger LANGUAGE plpgsql AS $$
DECLARE
    other INTEGER;
    delta INTEGER := 0;
BEGIN
    IF TG_OP = 'UPDATE' THEN
        IF (NEW.fund_id, NEW.verified, NEW.code) IS DISTINCT FROM (OLD.fund_id, OLD.verified, OLD.code) THEN
            RAISE EXCEPTION 'an entry keeps its account set, copy and code; delete it and insert another';
        END IF;
    END IF;
    IF TG_OP <> 'INSERT' THEN
        SELECT jllx INTO other FROM qe_cash_entry
        WHERE fund_id = OLD.fund_id AND verified = 1 - OLD.verified AND code = OLD.code;
        -- The account as it stands with this entry, and without it once it is deleted.
        delta := delta - CASE WHEN other IS NULL OR other <> OLD.jllx THEN 1 ELSE 0 END;
        IF TG_OP = 'DELETE' THEN
            delta := delta + CASE WHEN other IS NULL THEN 0 ELSE 1 END;
            UPDATE qe_account_set SET differing_accounts = differing_accounts + delta WHERE id = OLD.fund_id;
            RETURN OLD;
        END IF;
    END IF;
    SELECT jllx INTO other FROM qe_cash_entry
    WHERE fund_id = NEW.fund_id AND verified = 1 - NEW.verified AND code = NEW.code;
    delta := delta + CASE WHEN other IS NULL OR other <> NEW.jllx THEN 1 ELSE 0 END;
    IF TG_OP = 'INSERT' THEN
        delta := delta - CASE WHEN other IS NULL THEN 0 ELSE 1 END;
    END IF;
    IF delta <> 0 THEN
        UPDATE qe_account_set SET differing_accounts = differing_accounts + delta WHERE id = NEW.fund_id;
    END IF;
    RETURN NEW;
END;
$$;

CREATE TRIGGER qe_cash_entry_counted BEFORE INSERT OR DELETE OR UPDATE OF fund_id, verified, code, jllx
ON qe_cash_entry FOR EACH ROW EXECUTE FUNCTION qe_count_differing_accounts();

CREATE FUNCTION qe_count_chart_changes() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    IF TG_OP <> 'INSERT' THEN
        UPDATE qe_account_set SET chart_version = chart_version + 1 WHERE id = OLD.fund_id;
    END IF;
    IF TG_OP <> 'DELETE' THEN
        UPDATE qe_account_set SET chart_version = chart_version + 1 WHERE id = NEW.fund_id;
        RETURN NEW;
    END IF;
    RETURN OLD;
END;
$$;

CREATE TRIGGER qe_account_counted AFTER INSERT OR DELETE OR UPDATE ON qe_account
FOR EACH ROW EXECUTE FUNCTION qe_count_chart_changes();
